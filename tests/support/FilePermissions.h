#pragma once

// File permissions do not stop the super-user, and CI runs the tests as root. A test of a read or
// write that must fail for want of permission starts with QM_ENFORCE_FILE_PERMISSIONS(): as a user
// it just goes on; as root it runs again, alone, in a child test process that gave up the rights
// that pass permission checks (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) before its first thread
// started, and passes, fails or skips with it. Giving up a right is allowed in every container.

// True when no right of this process passes file permissions.
bool qmFilePermissionsBind();

// Runs the current test in such a child and reports its outcome here.
void qmRunCurrentTestWithFilePermissions();

// Called first in every test main: the child gives up its rights here.
void qmGiveUpFileRightsIfAsked();

#define QM_ENFORCE_FILE_PERMISSIONS()                                                              \
    if (qmFilePermissionsBind()) {                                                                 \
    } else                                                                                         \
        return qmRunCurrentTestWithFilePermissions()

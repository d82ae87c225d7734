#include "diagram/linked/PlayLinkedClip.h"

namespace {
const QList<Category> kNoCategories;
const QList<Descriptor> kNoDescriptors;
} // namespace

bool PlayLinkedClip::operator==(const PlayLinkedClip& other) const
{
    return link == other.link && title == other.title && notes == other.notes &&
           detail == other.detail && sourceLabel == other.sourceLabel &&
           videoURL == other.videoURL && startMs == other.startMs && endMs == other.endMs &&
           unavailableMessage == other.unavailableMessage;
}

const QList<Category>& MarkReference::categories() const
{
    if (analysisSnapshot)
        return analysisSnapshot->categories;
    if (productionSnapshot)
        return productionSnapshot->categories;
    return kNoCategories;
}

const QList<Descriptor>& MarkReference::descriptors() const
{
    if (analysisSnapshot)
        return analysisSnapshot->descriptors;
    if (productionSnapshot)
        return productionSnapshot->descriptors;
    return kNoDescriptors;
}

#include "storage/EditorProjectDiskSaveQueue.h"

#include "storage/PersistenceManager.h"

EditorProjectDiskSaveQueue::EditorProjectDiskSaveQueue(PersistenceManager& store) : m_store(store)
{
}

void EditorProjectDiskSaveQueue::enqueue(const EditorProjectSnapshot& project)
{
    PersistenceManager* store = &m_store;
    m_queue.submit(project.id.toString(QUuid::WithoutBraces),
                   [store, project] { store->saveEditorProject(project); });
}

void EditorProjectDiskSaveQueue::waitUntilIdle()
{
    m_queue.waitUntilIdle();
}

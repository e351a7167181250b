/*
 * Copies the platform's data directory into a public string on the first frame.
 */
#include "flow/sceneflow/persistance_storage_path.h"

#include "engine/platform/platform.h"

void PersistanceStoragePath::OnFirstFrame() {
  PPath = engine::Platform::DataDir();
}

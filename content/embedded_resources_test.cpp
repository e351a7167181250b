#include "content/embedded_resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/resources.h"

namespace {

namespace fs = std::filesystem;

// Every shipped file must come back byte for byte under its name, and
// nothing else may be in the table: a stale or half-written table would
// otherwise only show up as a missing setting at run time.
TEST(ContentResources, EveryFileUnderResourcesIsEmbeddedExactly) {
  content::RegisterEmbeddedResources();
  const fs::path root = T3D_CONTENT_RESOURCES_DIR;
  size_t onDisk = 0;
  for (auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    const std::string file = e.path().filename().string();
    if (file.front() == '.' || e.path().extension() == ".md") continue;
    ++onDisk;
    fs::path rel = fs::relative(e.path(), root);
    std::string name = (rel.parent_path() / rel.stem()).generic_string();
    SCOPED_TRACE(name);
    const engine::ResourceEntry* entry = engine::Resources::Find(name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::string(entry->extension), rel.extension().string().substr(1));
    std::ifstream in(e.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry->data), entry->size), bytes);
  }
  EXPECT_EQ(engine::Resources::List().size(), onDisk);
  EXPECT_FALSE(engine::Resources::Exists("README"));
}

}  // namespace

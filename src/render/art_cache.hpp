#pragma once

#include <optional>
#include <string>

#include "render/image.hpp"

// Painted art kept on disk between runs, so that a start reads the slow sprites instead of
// painting them again. One folder per art version (`version` names everything the pixels depend
// on besides the sprite's name: the program and its fonts); a file that cannot be read back
// whole, or that was written for another version or name, is removed and painted again.
namespace render {

class ArtCache {
 public:
  // `root`: the cache's own folder (created on the first store).
  ArtCache(std::string root, std::string version);

  // The sprite's picture, or nothing when there is no sound file of this version for it.
  std::optional<Image> Load(const std::string& name) const;
  // Writes the picture whole or not at all (a temporary file renamed into place); false when
  // the disk refused it.
  bool Store(const std::string& name, const Image& image) const;
  // Removes the folders of other versions (a newer program made them stale).
  void DropOtherVersions() const;

  const std::string& folder() const { return folder_; }
  const std::string& version() const { return version_; }
  // The file a sprite is kept in.
  std::string FileFor(const std::string& name) const;

 private:
  std::string root_;
  std::string version_;
  std::string folder_;
};

// The identity of the running program's code (its build id, or failing that its size and
// time), part of every cache version: a rebuilt painter never reads an older painter's pixels.
std::string ProgramIdentity();

// The cache folder of a user: $XDG_CACHE_HOME/samloc or ~/.cache/samloc; empty when neither is
// set.
std::string UserArtCacheRoot();

}  // namespace render

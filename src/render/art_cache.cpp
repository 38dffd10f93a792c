/*
 * Keeps painted images on disk, one file per sprite, in a folder named after a hash of the version
 * string, so pictures of another version are not picked up. Store writes a header, the version,
 * the name and the pixels; Load reads them back in that order and checks each part before it
 * returns an image. A file that fails a check is deleted and reported as absent, so a later Store
 * can replace it. The constructor fixes the folder, and the methods change only the disk.
 * ProgramIdentity and UserArtCacheRoot provide strings fit for the version and the root.
 */
#include "render/art_cache.hpp"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace render {

namespace {

constexpr char kMagic[8] = {'S', 'L', 'A', 'R', 'T', 0, 0, 1};
constexpr size_t kFields = 9;  // w, h, four slices, ppu, version and name lengths
// Magic, nine 4-byte fields and the 8-byte checksum: 8 + 36 + 8 = 52 bytes. Numbers are copied in
// the machine's own byte order.
constexpr size_t kHeaderSize = sizeof(kMagic) + kFields * 4 + 8;
// Also bounds the pixel size: 16384 * 16384 * 4 is 1 GiB, so the product in Load cannot overflow.
constexpr int kMaxSide = 16384;

// Continues from h, so calls can be chained. Whole 8-byte words go first and the rest byte by
// byte: 20 bytes make two words and four single steps. Splitting the same data differently between
// calls therefore changes the result.
uint64_t Mix(const void* data, size_t n, uint64_t h) {
  const auto* p = static_cast<const uint8_t*>(data);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x100000001b3ULL;
    // Multiplying carries changes only upwards; this shift brings the high bits back down.
    h ^= h >> 29;
  }
  for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
  return h;
}

std::string Hex64(uint64_t v) {
  static const char* digits = "0123456789abcdef";
  std::string s(16, '0');
  for (int i = 15; i >= 0; --i, v >>= 4) s[i] = digits[v & 15];
  return s;
}

// Load and Store must feed the same parts in the same order. The fields hold both text lengths, so
// a byte moved from the version to the name changes the sum too.
uint64_t Checksum(const uint32_t* fields, const std::string& version, const std::string& name,
                  const uint8_t* pixels, size_t n) {
  uint64_t h = 0xcbf29ce484222325ULL;
  h = Mix(fields, kFields * 4, h);
  h = Mix(version.data(), version.size(), h);
  h = Mix(name.data(), name.size(), h);
  return Mix(pixels, n, h);
}

// One read may return less than asked, so it repeats until n bytes are in. An interrupted call is
// retried; end of file before that counts as failure.
bool ReadAll(int fd, void* out, size_t n) {
  auto* p = static_cast<uint8_t*>(out);
  while (n > 0) {
    const ssize_t got = ::read(fd, p, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (n > 0) {
    const ssize_t put = ::write(fd, p, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    n -= static_cast<size_t>(put);
  }
  return true;
}

// Closes its descriptor when the scope ends, also on early returns. Do not copy it, as each copy
// would close the same number.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Each return is 1, which stops dl_iterate_phdr after the first object, so a library's id is never
// taken for the program's.
int BuildIdNotes(dl_phdr_info* info, size_t, void* out) {
  // The first object listed is the program itself.
  auto* id = static_cast<std::string*>(out);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    const auto* p = reinterpret_cast<const uint8_t*>(info->dlpi_addr + ph.p_vaddr);
    const uint8_t* end = p + ph.p_memsz;
    while (p + sizeof(ElfW(Nhdr)) <= end) {
      ElfW(Nhdr) note;
      std::memcpy(&note, p, sizeof note);
      const uint8_t* name = p + sizeof note;
      // Name and content are each padded to 4 bytes: a length of 5 takes up 8. A note that would
      // run past its segment ends the scan of that segment.
      const uint8_t* desc = name + ((note.n_namesz + 3) & ~3u);
      if (desc + note.n_descsz > end) break;
      if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
          std::memcmp(name, "GNU", 4) == 0) {
        for (uint32_t k = 0; k < note.n_descsz; ++k) {
          *id += "0123456789abcdef"[desc[k] >> 4];
          *id += "0123456789abcdef"[desc[k] & 15];
        }
        return 1;
      }
      p = desc + ((note.n_descsz + 3) & ~3u);
    }
  }
  return 1;
}

}  // namespace

// The build id is preferred because it stays the same when the file is copied or touched; size and
// modification time stand in when there is none.
std::string ProgramIdentity() {
  std::string id;
  dl_iterate_phdr(BuildIdNotes, &id);
  if (!id.empty()) return "build " + id;
  struct stat st {};
  if (::stat("/proc/self/exe", &st) == 0) {
    return "file " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
  }
  return "unknown";
}

std::string UserArtCacheRoot() {
  // A relative XDG_CACHE_HOME is ignored, as the XDG rules ask. An empty result means no folder
  // was found, and callers have to notice it, since an empty root would make the cache path
  // relative to the working directory.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && xdg[0] == '/') {
    return (fs::path(xdg) / "samloc").string();
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return (fs::path(home) / ".cache" / "samloc").string();
  }
  return "";
}

ArtCache::ArtCache(std::string root, std::string version)
    : root_(std::move(root)), version_(std::move(version)) {
  // Reads the members because the parameters have already been moved from. Hashing lets the
  // version hold any characters without reaching the path.
  folder_ = (fs::path(root_) /
             ("art-" + Hex64(Mix(version_.data(), version_.size(), 0xcbf29ce484222325ULL))))
                .string();
}

std::string ArtCache::FileFor(const std::string& name) const {
  // Sprite names are plain words; anything else is kept under its hash, never as a path.
  bool plain = !name.empty() && name.size() <= 120 && name[0] != '.';
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.';
    plain = plain && ok;
  }
  const std::string file =
      plain ? name : "h" + Hex64(Mix(name.data(), name.size(), 0xcbf29ce484222325ULL));
  return (fs::path(folder_) / (file + ".art")).string();
}

std::optional<Image> ArtCache::Load(const std::string& name) const {
  const std::string path = FileFor(name);
  Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  // A file that cannot be opened is a plain miss, with nothing to delete.
  if (file.fd < 0) return std::nullopt;
  auto drop = [&]() -> std::optional<Image> {
    std::error_code ec;
    fs::remove(path, ec);
    return std::nullopt;
  };
  struct stat st {};
  uint8_t header[kHeaderSize];
  if (::fstat(file.fd, &st) != 0 || !ReadAll(file.fd, header, sizeof header)) return drop();
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return drop();
  uint32_t fields[kFields];
  std::memcpy(fields, header + sizeof kMagic, sizeof fields);
  uint64_t sum = 0;
  std::memcpy(&sum, header + sizeof kMagic + sizeof fields, sizeof sum);
  const int w = static_cast<int>(fields[0]), h = static_cast<int>(fields[1]);
  float ppu = 0;
  std::memcpy(&ppu, &fields[6], sizeof ppu);
  if (fields[0] == 0 || fields[1] == 0 || fields[0] > kMaxSide || fields[1] > kMaxSide ||
      fields[2] + fields[4] > fields[0] || fields[3] + fields[5] > fields[1] ||
      !std::isfinite(ppu) || ppu <= 0 || fields[7] != version_.size() || fields[8] != name.size()) {
    return drop();
  }
  const size_t pixels = static_cast<size_t>(w) * h * 4;
  // The exact size is checked before the image is allocated, so damaged dimensions cannot claim
  // memory the file does not back. For board_row at 100 by 50 with a 10-letter version it is 52 +
  // 10 + 9 + 20000 = 20071 bytes.
  if (static_cast<uint64_t>(st.st_size) != kHeaderSize + fields[7] + fields[8] + pixels) {
    return drop();
  }
  std::string version(fields[7], '\0'), stored_name(fields[8], '\0');
  if (!ReadAll(file.fd, version.data(), version.size()) ||
      !ReadAll(file.fd, stored_name.data(), stored_name.size()) || version != version_ ||
      stored_name != name) {
    return drop();
  }
  Image img(w, h);
  if (!ReadAll(file.fd, img.rgba.data(), pixels)) return drop();
  if (Checksum(fields, version_, name, img.rgba.data(), pixels) != sum) return drop();
  img.SetSlice(static_cast<int>(fields[2]), static_cast<int>(fields[3]),
               static_cast<int>(fields[4]), static_cast<int>(fields[5]));
  img.ppu = ppu;
  return img;
}

bool ArtCache::Store(const std::string& name, const Image& image) const {
  if (image.empty() || image.w > kMaxSide || image.h > kMaxSide ||
      image.rgba.size() != static_cast<size_t>(image.w) * image.h * 4 || image.slice_left < 0 ||
      image.slice_top < 0 || image.slice_right < 0 || image.slice_bottom < 0 ||
      image.slice_left + image.slice_right > image.w ||
      image.slice_top + image.slice_bottom > image.h) {
    return false;  // what Load would refuse is not written
  }
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) return false;
  uint32_t fields[kFields] = {static_cast<uint32_t>(image.w),
                              static_cast<uint32_t>(image.h),
                              static_cast<uint32_t>(image.slice_left),
                              static_cast<uint32_t>(image.slice_top),
                              static_cast<uint32_t>(image.slice_right),
                              static_cast<uint32_t>(image.slice_bottom),
                              0,
                              static_cast<uint32_t>(version_.size()),
                              static_cast<uint32_t>(name.size())};
  // Stores the float's bits unchanged in its slot; this has to come before the checksum, which
  // covers the fields.
  std::memcpy(&fields[6], &image.ppu, sizeof image.ppu);
  const uint64_t sum = Checksum(fields, version_, name, image.rgba.data(), image.rgba.size());
  uint8_t header[kHeaderSize];
  std::memcpy(header, kMagic, sizeof kMagic);
  std::memcpy(header + sizeof kMagic, fields, sizeof fields);
  std::memcpy(header + sizeof kMagic + sizeof fields, &sum, sizeof sum);

  // Painters on several threads (and other copies of the game) may store at once: each writes
  // its own temporary file, and the rename makes one whole file win.
  static std::atomic<unsigned> serial{0};
  const std::string path = FileFor(name);
  // The process id separates running copies and the serial separates threads. The file lies in the
  // target's own folder, so the rename stays within one file system.
  const std::string temp =
      path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(serial.fetch_add(1));
  bool ok = false;
  {
    Fd file{::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (file.fd < 0) return false;
    ok = WriteAll(file.fd, header, sizeof header) &&
         WriteAll(file.fd, version_.data(), version_.size()) &&
         WriteAll(file.fd, name.data(), name.size()) &&
         WriteAll(file.fd, image.rgba.data(), image.rgba.size());
    // Closed by hand because close can still report a write error, and it runs even if a write
    // failed. Setting -1 keeps the destructor from closing the number again.
    ok = (::close(file.fd) == 0) && ok;
    file.fd = -1;
  }
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) fs::remove(temp, ec);
  return ok;
}

void ArtCache::DropOtherVersions() const {
  std::error_code ec;
  const std::string mine = fs::path(folder_).filename().string();
  // A missing root sets ec and skips the loop. Removal uses its own error code, so one folder that
  // cannot be deleted does not end the walk; entries without the art- prefix are left alone.
  for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry.rfind("art-", 0) == 0 && entry != mine) {
      std::error_code gone;
      fs::remove_all(it->path(), gone);
    }
  }
}

}  // namespace render

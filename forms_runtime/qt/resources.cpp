// The pictures and icons stored in the program, each loaded once for the whole run.
#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "forms/fatal.h"
#include "forms/picture_scales.h"
#include "native.h"
#include "stored_picture.h"
#include "stored_pictures.h"

namespace forms::qt {

namespace {

// Reads size bytes at offset of a file, all or nothing.
bool readAt(int file, void* into, std::size_t size, std::uint64_t offset) {
  return pread(file, into, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

// Where the stored section begins in the program file, found in its section headers; 0 if the file
// has none, or one too short for what the build stored.
std::uint64_t storedSectionOffset(int file) {
  Elf64_Ehdr elf{};
  if (!readAt(file, &elf, sizeof elf, 0) || std::memcmp(elf.e_ident, ELFMAG, SELFMAG) != 0 ||
      elf.e_ident[EI_CLASS] != ELFCLASS64 || elf.e_shentsize != sizeof(Elf64_Shdr) || elf.e_shstrndx >= elf.e_shnum) {
    return 0;
  }
  std::vector<Elf64_Shdr> sections(elf.e_shnum);
  if (!readAt(file, sections.data(), sections.size() * sizeof(Elf64_Shdr), elf.e_shoff)) return 0;
  const Elf64_Shdr& names = sections[elf.e_shstrndx];
  std::array<char, sizeof stored::kSection> name{};
  for (const Elf64_Shdr& section : sections) {
    if (section.sh_name + name.size() > names.sh_size) continue;
    if (readAt(file, name.data(), name.size(), names.sh_offset + section.sh_name) &&
        std::memcmp(name.data(), stored::kSection, name.size()) == 0) {
      return section.sh_size >= quorb_stored_offsets[std::end(stored::kRegions)[-1]] ? section.sh_offset : 0;
    }
  }
  return 0;
}

// The stored bytes at an entry's offset. The icon and each set are mapped from the program file the
// first time one of theirs is asked for, each by itself: a set not drawn is never brought in. Null
// if the program file can't be read.
constexpr std::size_t kRegionCount = std::size(stored::kRegions) - 1;
// Each region's mapping as mmap gave it, page-aligned; null until mapped.
std::array<std::pair<void*, std::size_t>, kRegionCount> mappings{};

const unsigned char* stored(int entry) {
  static std::array<const unsigned char*, kRegionCount> mapped{};
  static const int file = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  static const std::uint64_t section = file < 0 ? 0 : storedSectionOffset(file);
  if (section == 0) return nullptr;
  std::size_t region = 0;
  while (region + 1 < kRegionCount && stored::kRegions[region + 1] <= entry) ++region;
  const std::uint64_t begin = quorb_stored_offsets[stored::kRegions[region]];
  if (mapped[region] == nullptr) {
    // The regions lie on 4 KiB pages; where the system's pages are larger, from the page holding one.
    const std::uint64_t offset = section + begin;
    const std::uint64_t before = offset % static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    const std::uint64_t size = quorb_stored_offsets[stored::kRegions[region + 1]] - begin + before;
    void* at = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file, static_cast<off_t>(offset - before));
    if (at == MAP_FAILED) return nullptr;
    mappings[region] = {at, size};
    mapped[region] = static_cast<const unsigned char*>(at) + before;
  }
  return mapped[region] + (quorb_stored_offsets[entry] - begin);
}

// A stored picture as an image over the program's own read-only bytes: no decoder, no copy. Drawing
// it reads those bytes; anything that would write to it gets a copy of its own.
QImage wrapped(int entry) {
  const unsigned char* bytes = stored(entry);
  if (bytes == nullptr) return {};
  StoredPicture header{};
  std::memcpy(&header, bytes, sizeof header);
  const auto format = static_cast<QImage::Format>(header.format);
  if (header.magic != StoredPicture::kMagic ||
      (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)) {
    return {};
  }
  const int width = static_cast<int>(header.width);
  return {bytes + sizeof header, width, static_cast<int>(header.height), static_cast<qsizetype>(width) * 4, format};
}

QImage storedPicture(const std::string& name, std::size_t set) {
  for (const stored::Picture& picture : stored::kPictures) {
    if (static_cast<std::size_t>(picture.set) == set && name == picture.name) return wrapped(picture.entry);
  }
  return {};
}

// The pixmap over an image in the format it has: the stored ones are in the raster pixmaps' own, so
// Qt neither scans nor converts them. The ratio is set on the image first, while it is not shared.
QPixmap pixmapOf(QImage image, double ratio) {
  image.setDevicePixelRatio(ratio);
  return QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
}

}  // namespace

const QPixmap& picture(const std::string& name, double ratio, PixelRect box) {
  static std::map<std::tuple<std::string, double, int, int, int, int>, QPixmap> loaded;
  const std::size_t set = pictures::setFor(ratio);
  const double scale = pictures::kScales[set];
  // A set's own picture is the same wherever it lies; an averaged one follows its box on the grid.
  if (scale == ratio) box = {};
  const auto key = std::make_tuple(name, ratio, box.left, box.top, box.width, box.height);
  auto found = loaded.find(key);
  if (found == loaded.end()) {
    QImage drawn = storedPicture(name, set);
    if (drawn.isNull()) fatal("Can't load picture " + name);
    QPixmap pixmap = pixmapOf(scale == ratio ? std::move(drawn) : resampled(drawn, scale, box, ratio), ratio);
    found = loaded.emplace(key, std::move(pixmap)).first;
  }
  return found->second;
}

void releaseDrawnPictures() {
  // The pages are the program file's, unchanged: they stay in the system's page cache, and the next
  // paint maps them again from there.
  for (const auto& [at, size] : mappings) {
    if (at != nullptr) madvise(at, size, MADV_DONTNEED);
  }
}

const QIcon& icon(const std::string& name) {
  // One QIcon for the whole run: the window system asks each new icon for its pixmaps again, and
  // Qt's pixmap cache keeps those per source pixmap, so an icon loaded per form grows the cache.
  static const QIcon loaded = [] {
    QIcon result;
    for (const int entry : stored::kIcon) {
      QImage image = wrapped(entry);
      if (!image.isNull()) result.addPixmap(pixmapOf(std::move(image), 1.0));
    }
    return result;
  }();
  // Every size given is sent to the X server with each window, so there are only those window
  // managers draw it at: the classic 32 pixels and two larger.
  if (name != stored::kIconName || loaded.availableSizes().size() != static_cast<qsizetype>(std::size(stored::kIcon))) {
    fatal("Can't load icon " + name);
  }
  return loaded;
}

}  // namespace forms::qt

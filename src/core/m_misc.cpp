/*
 * Handles files, paths, the configuration and screenshots for the rest of the program. At start-up
 * M_FirstLoadConfig picks one configuration file, stores its path in configfile and runs it
 * through the command buffer; later saves without a path go back to that file. The console
 * commands change the same globals, partly by queueing further command lines instead of acting at
 * once. Screenshots are built completely in memory and reach the disk through FIL_WriteFile.
 */
#include "core/m_misc.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>

#include "core/command.h"
#include "core/console.h"
#include "game/g_input.h"
#include "platform/i_system.h"
#include "platform/i_util.h"
#include "core/m_argv.h"
#include "core/w_wad.h"
#include "core/z_zone.h"

// Path of the current configuration: read by ExecuteConfig, and the target of M_SaveConfig when it
// gets no path.
char configfile[1024] = "vantor.cfg";
char SaveGameLocation[1024] = ".";
// A printf pattern, not a finished name; UseHomeDirectory puts the per-user directory in front of
// it.
char savegamename[1024] = "vantorsv%d.bsg";
// Becomes 1 in ExecuteConfig and stays 0 when M_FirstLoadConfig finds neither a writable file nor
// a usable HOME.
int gameconfig_loaded = 0;

// ---- Text helpers ---------------------------------------------------------

char* va(const char* format, ...) {
  // One buffer shared by all calls: the next call overwrites the result, so use or copy it first.
  // Text beyond 1023 characters is cut off.
  static char buffer[1024];
  va_list ap;
  va_start(ap, format);
  g_vsnprintf(buffer, sizeof buffer, format, ap);
  va_end(ap);
  return buffer;
}

// Prepends rather than appends: buffer "b" with first "dir" and second "/" becomes "dir/b". The
// result is joined in a separate string because buffer is both a source and the destination, then
// cut to size - 1 characters.
void strcatbf(char* buffer, size_t size, const char* first, const char* second) {
  if (!buffer || size == 0) return;
  std::string joined = std::string(first ? first : "") + (second ? second : "") + buffer;
  g_strlcpy(buffer, joined.c_str(), size);
}

// Changes the text in place and returns the same pointer, NULL included. Only ASCII letters
// change, whatever the locale.
char* C_strupr(char* text) {
  for (char* p = text; p && *p; ++p) *p = g_ascii_toupper(*p);
  return text;
}

char* C_strlwr(char* text) {
  for (char* p = text; p && *p; ++p) *p = g_ascii_tolower(*p);
  return text;
}

// ---- File helpers ---------------------------------------------------------

bool FIL_WriteFile(const char* name, const void* source, size_t length) {
  // An existing file is emptied on opening, so a failure further down leaves a short file behind,
  // not the old contents.
  if (!name) return false;
  const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return false;
  const auto* p = static_cast<const uint8_t*>(source);
  size_t left = length;
  while (left > 0) {
    // write may take only part of the data, so the loop advances by what was accepted. An
    // interrupted call is repeated; another error ends the loop with left above 0, which makes the
    // result false.
    const ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    p += n;
    left -= static_cast<size_t>(n);
  }
  // Some write errors are reported only by close, so its result counts too. It runs even after a
  // failed write, to release the descriptor.
  const bool closed = close(fd) == 0;
  return left == 0 && closed;
}

FILE* FIL_OpenRegular(const char* name) {
  if (!name) {
    errno = EINVAL;
    return nullptr;
  }
  // Without O_NONBLOCK, opening a pipe waits for a writer.
  const int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info;
  // Tests the opened descriptor, not the name, so the answer holds for the very file that will be
  // read. EINVAL is set after close, which could change errno; M_FindResponseFile uses it to tell
  // this case from a missing file.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    errno = EINVAL;
    return nullptr;
  }
  // The flag was needed only for opening; reads through the stream should block normally.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* file = fdopen(fd, "rb");
  // On success the stream owns the descriptor and fclose closes it; on failure it must be closed
  // here.
  if (!file) close(fd);
  return file;
}

// Returns the byte count, or 0 on failure and also for an empty file; *buffer is written only on
// success. The caller then owns a PU_STATIC zone block, one byte longer than the count.
size_t FIL_ReadFile(const char* name, uint8_t** buffer) {
  if (!name || !buffer) return 0;
  FILE* file = FIL_OpenRegular(name);
  if (!file) return 0;
  struct stat info;
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
    std::fclose(file);
    return 0;
  }
  const size_t size = static_cast<size_t>(info.st_size);
  // A file larger than the free zone is a failed read, not a fatal one.
  if (!l_MainZone || size + 1 > static_cast<size_t>(l_MainZone->freeunits) * ZONE_UNIT) {
    std::fclose(file);
    return 0;
  }
  auto* data = static_cast<uint8_t*>(Z_Malloc(size + 1, PU_STATIC, nullptr));
  const size_t got = std::fread(data, 1, size, file);
  std::fclose(file);
  // A short read, for example of a file that shrank after fstat, discards the block instead of
  // handing out partial data.
  if (got != size) {
    Z_Free(data);
    return 0;
  }
  // The extra byte ends the data with a NUL that the returned size does not count.
  data[size] = 0;
  *buffer = data;
  return size;
}

bool FIL_DefaultExtension(char* path, size_t size, const char* extension) {
  if (!path || !extension) return false;
  const size_t length = std::strlen(path);
  // Searches backwards and stops at the last slash, so a dot in a directory name does not count:
  // "a.b/game" still gets the extension.
  for (size_t i = length; i-- > 0 && path[i] != '/';)
    if (path[i] == '.' && i > 0) return true;
  // Equality fails as well, because the NUL needs a byte: "game" plus ".cfg" takes 9 bytes. The
  // path is left unchanged then.
  if (length + std::strlen(extension) >= size) return false;
  std::strcat(path, extension);
  return true;
}

// Fills exactly 8 bytes in upper case, padded with zeros: "maps/title.lmp" gives "TITLE" and three
// zeros. A base of 8 characters leaves no terminator, so dest must not be read as a C string.
void FIL_ExtractFileBase(const char* path, char* dest) {
  std::memset(dest, 0, 8);
  const char* base = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  size_t length = 0;
  while (base[length] && base[length] != '.') ++length;
  if (length > 8) I_Error("Filename base of %s >8 chars", path);
  for (size_t i = 0; i < length; ++i) dest[i] = g_ascii_toupper(base[i]);
}

bool FIL_CheckExtension(const char* name) {
  // The search starts at the second character, so the leading dot of ".cfg" is not taken for an
  // extension.
  return name && name[0] && std::strchr(name + 1, '.') != nullptr;
}

// ---- Configuration --------------------------------------------------------

static bool CopyPath(char* dest, size_t size, const char* path) {
  // A path that does not fit is refused, not shortened, since a shortened one would name another
  // file. dest keeps its old value.
  if (std::strlen(path) >= size) {
    // Only its start: the whole path would not fit the console's line.
    CONS_Printf("The path %.64s... is too long (%zu characters)\n", path, std::strlen(path));
    return false;
  }
  g_strlcpy(dest, path, size);
  return true;
}

// Puts `command "path"` in front of the command buffer.
static void InsertPathCommand(const char* command, const char* path) {
  char quoted[2 * sizeof configfile + 3];
  if (!COM_QuoteText(path, quoted, sizeof quoted)) {
    CONS_Printf("%s: the path %s cannot be used\n", command, path);
    return;
  }
  COM_BufInsertText(va("%s %s\n", command, quoted));
}

// Appends behind what is already queued, so two calls run in the order they were made, the reverse
// of two InsertPathCommand calls.
static void AddPathCommand(const char* command, const char* path) {
  char quoted[2 * sizeof configfile + 3];
  if (!COM_QuoteText(path, quoted, sizeof quoted)) {
    CONS_Printf("%s: the path %s cannot be used\n", command, path);
    return;
  }
  COM_BufAddText(va("%s %s\n", command, quoted));
}

static bool IsReadable(const char* path) { return access(path, R_OK) == 0; }

// Readable and writable. A file without write permission bits counts as
// read-only even for the superuser, who could write it anyway.
static bool IsWritable(const char* path) {
  struct stat info;
  // A file that does not exist fails here too, so M_FirstLoadConfig passes over it.
  if (access(path, R_OK | W_OK) != 0 || stat(path, &info) != 0) return false;
  return geteuid() != 0 || (info.st_mode & 0222) != 0;
}

static void ExecuteConfig() {
  CONS_Printf("\n");
  InsertPathCommand("exec", configfile);
  // Runs the buffer now instead of leaving it for later, so configfile must be set before this
  // function is called.
  COM_BufExecute();
  gameconfig_loaded = 1;
  CONS_Printf("M_FirstLoadConfig: Using configuration file \"%s\"\n", configfile);
}

// The per-user directory under HOME, made when missing. False when HOME is
// not set or the path does not fit.
static bool UseHomeDirectory() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return false;
  char directory[sizeof configfile];
  char path[sizeof configfile];
  // g_snprintf returns the length the full text needs, so a result of at least the buffer size
  // means it was cut. Both paths are checked before a global changes.
  if (g_snprintf(directory, sizeof directory, "%s/.vantor", home) >= static_cast<int>(sizeof directory) ||
      g_snprintf(path, sizeof path, "%s/%s", directory, CONFIGFILENAME) >= static_cast<int>(sizeof path)) {
    CONS_Printf("M_FirstLoadConfig: HOME is too long, not used\n");
    return false;
  }
  // An existing directory is the normal case. Other failures are only reported, and the path is
  // used all the same.
  if (mkdir(directory, 0755) != 0 && errno != EEXIST)
    CONS_Printf("M_FirstLoadConfig: cannot make the directory %s\n", directory);
  g_strlcpy(configfile, path, sizeof configfile);
  g_strlcpy(SaveGameLocation, directory, sizeof SaveGameLocation);
  strcatbf(savegamename, sizeof savegamename, directory, "/");
  CONS_Printf("D_BrakMain: Using %s as the master configuration.\n", configfile);
  return true;
}

void M_FirstLoadConfig() {
  // Runs before any configuration is executed, so that settings from the file come after it.
  G_Controldefault();

  // The order matters: M_CheckParm moves the word cursor that M_IsNextParm and M_GetNextParm work
  // from.
  if (M_CheckParm("-config") && M_IsNextParm()) {
    const char* path = M_GetNextParm();
    if (IsWritable(path)) {
      if (CopyPath(configfile, sizeof configfile, path)) {
        g_strlcpy(SaveGameLocation, ".", sizeof SaveGameLocation);
        CONS_Printf("D_BrakMain: Using %s as the master configuration.\n", configfile);
        ExecuteConfig();
        return;
      }
    } else if (IsReadable(path)) {
      CONS_Printf("D_BrakMain: %s is read-only, copying settings.\n", path);
      // No return here: a read-only file supplies settings but cannot be the place to save them,
      // so the search goes on. Each later insert lands in front, so the master file's exec
      // precedes this one in the buffer.
      InsertPathCommand("exec", path);
    }
  }

  // The CD-ROM mode keeps its settings in the per-user directory.
  if (!M_CheckParm("-cdrom")) {
    const std::string local = std::string("./") + CONFIGFILENAME;
    if (IsWritable(local.c_str())) {
      g_strlcpy(configfile, local.c_str(), sizeof configfile);
      g_strlcpy(SaveGameLocation, ".", sizeof SaveGameLocation);
      CONS_Printf("D_BrakMain: Using ./%s as the master configuration.\n", CONFIGFILENAME);
      ExecuteConfig();
      return;
    }
    if (IsReadable(local.c_str())) {
      CONS_Printf("D_BrakMain: ./%s is read-only, copying settings.\n", CONFIGFILENAME);
      InsertPathCommand("exec", local.c_str());
    }
  }

  if (UseHomeDirectory()) {
    ExecuteConfig();
    return;
  }
  // Last resort without HOME: only the path is set and nothing is executed here, so an exec line
  // inserted above remains queued.
  g_snprintf(configfile, sizeof configfile, "./%s", CONFIGFILENAME);
  g_strlcpy(SaveGameLocation, ".", sizeof SaveGameLocation);
  CONS_Printf("M_FirstLoadConfig: Using configuration file \"%s\"\n", configfile);
}

bool M_WriteConfig(FILE* file) {
  std::fprintf(file, "// Vantor Configuration File (Version %i.%i%c \"%s\"; Tarnel Version %i.%i)\n", 1, 0,
               'a', "Roasted Parsnip", 2, 0);
  std::fprintf(file, "// See %s for more details.\n", "README.md");
  CV_SaveVariables(file);
  G_SaveKeySetting(file);
  // The stream's error flag stays set once a write fails, so one test at the end covers the writes
  // made above. Closing is left to the caller.
  return std::ferror(file) == 0;
}

void M_SaveConfig(const char* path) {
  const char* target = path ? path : configfile;
  // Checked before opening, so no file is created under a name configfile could not hold.
  if (path && std::strlen(path) >= sizeof configfile) {
    CONS_Printf("Couldn't save game config file %s\n", path);
    return;
  }
  FILE* file = std::fopen(target, "w");
  if (!file) {
    CONS_Printf("Couldn't save game config file %s\n", target);
    return;
  }
  // Adopted only once the file could be opened; from then on, saves without a path go here.
  if (path) g_strlcpy(configfile, path, sizeof configfile);
  const bool failed = !M_WriteConfig(file);
  // Buffered text may be written only by fclose, so its result counts as well. It stands first in
  // the condition so that the file is closed even after a failed write.
  if (std::fclose(file) != 0 || failed) {
    CONS_Printf("Couldn't save game config file %s\n", configfile);
    return;
  }
  CONS_Printf("M_SaveConfig: Saved configuration to \"%s\"\n", configfile);
}

void Command_SaveConfig_f() {
  if (COM_Argc() != 2) {
    CONS_Printf("saveconfig <filename[.cfg]> : save config to a file\n");
    return;
  }
  char name[sizeof configfile];
  // The 4 bytes held back are for ".cfg": a path of 1019 characters plus 4 and the NUL fills the
  // 1024 bytes exactly.
  if (!CopyPath(name, sizeof name - 4, COM_Argv(1))) return;
  FIL_DefaultExtension(name, sizeof name, ".cfg");
  g_strlcpy(SaveGameLocation, ".", sizeof SaveGameLocation);
  M_SaveConfig(name);
  CONS_Printf("config saved as %s\n", configfile);
}

void Command_LoadConfig_f() {
  if (COM_Argc() != 2) {
    CONS_Printf("loadconfig <filename[.cfg]> : load config from a file\n");
    return;
  }
  char name[sizeof configfile];
  if (!CopyPath(name, sizeof name - 4, COM_Argv(1))) return;
  FIL_DefaultExtension(name, sizeof name, ".cfg");
  // Changed before the file is executed, so later saves without a path go to the file named here.
  g_strlcpy(configfile, name, sizeof configfile);
  g_strlcpy(SaveGameLocation, ".", sizeof SaveGameLocation);
  InsertPathCommand("exec", configfile);
}

void Command_ChangeConfig_f() {
  if (COM_Argc() != 2) {
    CONS_Printf("changeconfig <filaname[.cfg]> : save current config and load another\n");
    return;
  }
  // Saving is queued first because loading would replace the settings to be saved. The current
  // path is copied into the line now, before loadconfig changes configfile.
  AddPathCommand("saveconfig", configfile);
  AddPathCommand("loadconfig", COM_Argv(1));
}

// ---- Screenshots ----------------------------------------------------------

void M_ScreenShot() {
  char name[16] = "BRAK0000.pcx";
  int i = 0;
  // Takes the first free number: with 0000 and 0001 present the name is BRAK0002.pcx. When all are
  // taken, i ends at 10000 and nothing is written.
  for (; i < 10000; ++i) {
    g_snprintf(name, sizeof name, "BRAK%04d.pcx", i);
    if (access(name, F_OK) != 0) break;
  }
  bool written = false;
  if (i < 10000 && vid.buffer && vid.width > 0 && vid.height > 0) {
    // The palette is copied out of the archive at once, so no allocation
    // can purge it while the file is built.
    uint8_t palette[768];
    const int lump = W_CheckNumForName("PLAYPAL");
    if (lump < 0 || W_LumpLength(lump) < static_cast<int>(sizeof palette) ||
        !W_ReadLumpHeader(lump, palette, sizeof palette)) {
      CONS_Printf("M_ScreenShot: no palette of 768 bytes in \"PLAYPAL\"\n");
    } else {
      std::vector<uint8_t> frame(static_cast<size_t>(vid.width) * static_cast<size_t>(vid.height));
      I_ReadScreen(frame.data());
      written = WritePCXfile(name, frame.data(), vid.width, vid.height, palette);
    }
  }
  if (written)
    CONS_Printf("screen shot %s saved\n", name);
  else
    CONS_Printf("%s\n", name);
}

bool WritePCXfile(const char* filename, const uint8_t* data, int width, int height,
                  const uint8_t* palette) {
  // The header stores both sizes in 16 bits, hence the limit of 65535.
  if (!filename || !data || !palette || width <= 0 || height <= 0 || width > 65535 || height > 65535)
    return false;
  std::vector<uint8_t> out(128, 0);
  // Room for the worst case: the header, two bytes for each pixel, then the marker and 768 palette
  // bytes.
  out.reserve(128 + 2 * static_cast<size_t>(width) * static_cast<size_t>(height) + 769);
  auto put16 = [&](size_t at, int v) {
    // Low byte first, as PCX requires: 319 is stored as 3f 01.
    out[at] = static_cast<uint8_t>(v & 0xff);
    out[at + 1] = static_cast<uint8_t>((v >> 8) & 0xff);
  };
  out[0] = 10;  // manufacturer
  out[1] = 5;   // version
  out[2] = 1;   // run-length encoded
  out[3] = 8;   // bits per pixel
  // The header holds the last column and row, not the size: a width of 320 gives 319.
  put16(8, width - 1);
  put16(10, height - 1);
  put16(12, width);
  put16(14, height);
  out[65] = 1;  // colour planes
  put16(66, width);
  put16(68, 1);  // palette type
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Equal neighbours are not merged: 20 stays one byte, while c5 becomes c1 c5.
  for (size_t i = 0; i < pixels; ++i) {
    // Values of 192 and above would read as run counts: write them as a
    // run of one.
    if (data[i] >= 0xc0) out.push_back(0xc1);
    out.push_back(data[i]);
  }
  // Readers look for this marker 769 bytes before the end of the file, so nothing may follow the
  // palette.
  out.push_back(12);  // palette marker
  out.insert(out.end(), palette, palette + 768);
  return FIL_WriteFile(filename, out.data(), out.size());
}

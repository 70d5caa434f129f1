// Scratch files for fuzz targets whose readers take only a path: kept on a
// memory file system when the machine has one (the disk's metadata work
// would otherwise cost more than the reader), written without stdio.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzscratch {

// A directory for this process's scratch files, made once; removed at exit
// together with the files named through file(), or by a later fuzzer when
// this one left without its exit handlers.
inline const std::string& dir() {
  static const std::string made = [] {
    std::string base = "/dev/shm";
    if (access(base.c_str(), W_OK) != 0) {
      const char* tmp = std::getenv("TMPDIR");
      base = tmp && tmp[0] ? tmp : "/tmp";
    }
    // A fuzzer stopped by its time limit or a finding leaves without its
    // exit handlers: directories of processes that are gone are removed
    // here.
    if (DIR* d = opendir(base.c_str())) {
      while (const dirent* e = readdir(d)) {
        int pid = 0;
        if (std::sscanf(e->d_name, "vantor-fuzz-%d", &pid) != 1 || pid <= 0) continue;
        if (kill(pid, 0) == 0 || errno != ESRCH) continue;
        const std::string stale = base + "/" + e->d_name;
        if (DIR* s = opendir(stale.c_str())) {
          while (const dirent* f = readdir(s))
            if (f->d_name[0] != '.') unlink((stale + "/" + f->d_name).c_str());
          closedir(s);
        }
        rmdir(stale.c_str());
      }
      closedir(d);
    }
    const std::string made = base + "/vantor-fuzz-" + std::to_string(getpid());
    if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) std::abort();
    return made;
  }();
  return made;
}

inline std::string file(const std::string& name) {
  static std::string* names = nullptr;
  if (!names) {
    dir();  // made first, so that it outlives the exit handler below
    names = new std::string;
    std::atexit([] {
      size_t start = 0;
      for (size_t end; (end = names->find('\n', start)) != std::string::npos; start = end + 1)
        unlink((dir() + "/" + names->substr(start, end - start)).c_str());
      rmdir(dir().c_str());
    });
  }
  *names += name + "\n";
  return dir() + "/" + name;
}

inline bool write(const std::string& path, const void* data, size_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n <= 0) {
      close(fd);
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return close(fd) == 0;
}

// A scratch file written again for every input over the same open
// descriptor: no opening, and no truncating unless the size changed.
struct RewrittenFile {
  int fd = -1;
  off_t written = -1;

  bool put(const std::string& path, const iovec* parts, int count) {
    if (fd < 0 && (fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600)) < 0) return false;
    off_t total = 0;
    for (int i = 0; i < count; ++i) total += static_cast<off_t>(parts[i].iov_len);
    if (pwritev(fd, parts, count, 0) != total) return false;
    if (total != written && ftruncate(fd, total) != 0) return false;
    written = total;
    return true;
  }
  bool put(const std::string& path, const void* data, size_t size) {
    const iovec whole{const_cast<void*>(data), size};
    return put(path, &whole, 1);
  }
};

// The console flushes the standard output after every line: a stream that
// keeps nothing costs no system call.
inline void discardStandardOutput() {
  static const cookie_io_functions_t discard = {
      nullptr, [](void*, const char*, size_t size) { return static_cast<ssize_t>(size); }, nullptr, nullptr};
  if (FILE* sink = fopencookie(nullptr, "w", discard)) stdout = sink;
  else std::freopen("/dev/null", "w", stdout);
}

}  // namespace fuzzscratch

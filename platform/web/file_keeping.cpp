// Files/ kept in the browser's IndexedDB through emscripten's IDBFS.
//
// The page's data file puts the shipped Files/ in memory. At start-up that
// tree moves aside, an IDBFS folder takes its place and is filled from
// IndexedDB, and every shipped file is copied in unless the same one is
// there (its modification time is set from its contents, so an unchanged
// file is stored once and a changed one again). IDBFS stores the folder as
// a whole, in one IndexedDB transaction: emscripten's fsync does so (a save
// fsyncs its temporary file, then the folder after the rename), and so does
// KeepWrittenFiles after each save or deletion, so a save counts as done only
// once IndexedDB holds it. A page closed or reloaded during a store leaves
// IndexedDB as the last completed store had it: the previous file whole, or
// the new one, never half of it (a temporary left over is removed at the
// next start, as on the desktop).
//
// A file copied in from the shipped tree carries its contents' stamp; one
// the program wrote (scores, replays, settings, screenshots) carries the
// time it was written. So a file with its contents' stamp that the page no
// longer ships came from an earlier version: it is removed at start-up, and
// with it a folder that held only such files, so the shipped folders (the
// demos) hold what this version ships and nothing older. What the program
// wrote is never touched.
#include <emscripten.h>
#include <sys/stat.h>

#include "platform/files/file_keeping.h"

namespace plat::detail {
namespace {

// 1: the folder is kept in IndexedDB; 0: memory only (no IndexedDB, or it
// refused to open), and the shipped files are where they were.
EM_ASYNC_JS(int, MountKeptFolder, (const char* folderText, const char* asideText), {
  const folder = UTF8ToString(folderText);
  const aside = UTF8ToString(asideText);
  if (typeof indexedDB === 'undefined') return 0;
  try {
    FS.rename(folder, aside);
  } catch (e) {
    return 0;
  }
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  const error = await new Promise((resolve) => FS.syncfs(true, resolve));
  if (error) {
    FS.unmount(folder);
    FS.rmdir(folder);
    FS.rename(aside, folder);
    return 0;
  }
  // A stamp from the contents, in the range of real modification times.
  const stampOf = (data) => {
    let h = 2166136261;
    for (let i = 0; i < data.length; i++) h = Math.imul(h ^ data[i], 16777619);
    return 946684800000 + (h >>> 0) * 1000 + data.length % 1000;
  };
  const shipped = new Set();
  const listShipped = (from, to) => {
    for (const name of FS.readdir(from)) {
      if (name === '.' || name === '..') continue;
      shipped.add(to + '/' + name);
      if (FS.isDir(FS.stat(from + '/' + name).mode)) listShipped(from + '/' + name, to + '/' + name);
    }
  };
  listShipped(aside, folder);
  // true when the folder held only files shipped by an earlier version
  // (and it is gone with them).
  const dropUnshipped = (path) => {
    let left = 0, dropped = 0;
    for (const name of FS.readdir(path)) {
      if (name === '.' || name === '..') continue;
      const entry = path + '/' + name;
      const stat = FS.stat(entry);
      if (FS.isDir(stat.mode)) {
        if (dropUnshipped(entry)) dropped++;
        else left++;
      } else if (!shipped.has(entry) && stat.size % 1000 === stat.mtime.getTime() % 1000 &&
                 stampOf(FS.readFile(entry)) === stat.mtime.getTime()) {
        FS.unlink(entry);
        dropped++;
      } else {
        left++;
      }
    }
    if (path === folder || left > 0 || dropped === 0 || shipped.has(path)) return false;
    FS.rmdir(path);
    return true;
  };
  dropUnshipped(folder);
  const copy = (from, to) => {
    for (const name of FS.readdir(from)) {
      if (name === '.' || name === '..') continue;
      const source = from + '/' + name, target = to + '/' + name;
      if (FS.isDir(FS.stat(source).mode)) {
        if (!FS.analyzePath(target).exists) FS.mkdir(target);
        copy(source, target);
        FS.rmdir(source);
        continue;
      }
      const data = FS.readFile(source);
      const stamp = stampOf(data);
      const there = FS.analyzePath(target);
      if (!there.exists || there.object.timestamp !== stamp || FS.stat(target).size !== data.length) {
        FS.writeFile(target, data);
        FS.utime(target, stamp, stamp);
      }
      FS.unlink(source);
    }
  };
  copy(aside, folder);
  FS.rmdir(aside);
  Module.pogwinKeptFolder = folder;
  return 1;
});

// 1: IndexedDB holds the folder as it is now.
EM_ASYNC_JS(int, StoreKeptFolder, (), {
  if (!Module.pogwinKeptFolder) return 0;
  const error = await new Promise((resolve) => FS.syncfs(false, resolve));
  return error ? 0 : 1;
});

bool Kept = false;

}  // namespace

// The folder the page's data file fills (platform/web/browser_build.cmake).
void LoadKeptFiles() {
  // emscripten's umask starts at 0777, a stand-in value: new files would
  // get no permission bits at all, and a saved file would then count as one
  // the player froze.
  ::umask(022);
  Kept = MountKeptFolder("/Files", "/Files.shipped") == 1;
}

FileResult KeepWrittenFiles() {
  FileResult result;
  if (!Kept) {
    result.reason = "the browser keeps no files for this page";
    return result;
  }
  if (StoreKeptFolder() != 1) {
    result.reason = "the browser's storage refused it";
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace plat::detail

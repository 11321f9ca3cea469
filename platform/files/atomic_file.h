// Writing a whole file so that it is either all there or not changed, and
// the bookkeeping around it: where a write lands, its temporary names.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "platform/platform.h"

namespace plat::detail {

// The file a write to path lands in: path itself, or the end of the chain of
// symbolic links that path is (a relative link counts from its own folder).
// The chain is followed 40 links deep at most, as the system does.
std::string LinkTarget(const std::string& path);

// What every temporary file of ours is named: "<target>.tmp.<pid>." and six
// characters, so a stale one is recognised and its writer told by its pid.
std::string TemporaryPrefix(const std::string& target);

// Runs write on a temporary file of its own beside path's target, flushes it
// to the disk and renames it over the target, keeping the target's
// permissions. When anything fails the temporary file goes and the old file
// stays as it was. A target without any write permission bit is not written.
// With Existing::Keep the temporary file only ever becomes a new file: an
// existing target, whoever made it and even one made during the write, is
// left alone and the result has exists set.
enum class Existing { Replace, Keep };
FileResult WriteFileAtomically(const std::string& path, const std::function<bool(FILE*)>& write,
                               Existing existing = Existing::Replace);

// A failed result whose reason is text, followed by the system's message
// for errno when errno is set.
FileResult FileFailure(const std::string& text, int error);

}  // namespace plat::detail

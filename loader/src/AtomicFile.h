#pragma once
// Replacing a file's content at once: readers see the old file or the new one, never a part.

#include <string>
#include <string_view>

namespace vorn::settings {

/// Writes "content" to a new file beside "path", flushes it to the disk and renames it over
/// "path". On any failure "path" is left as it was, the new file is removed, and
/// std::system_error names the step and the file. A new file gets the usual permissions
/// (0666 less the umask), a replaced one keeps its own, and its owner and group where the
/// process may give them (root may; another user keeps a group of its own), or else becomes
/// the writer's; a symbolic link at "path" stays, and the file it leads to is replaced. A
/// replaced file's other hard links keep the old content: "path" names a new file.
///
/// Only a regular file, or no file, is replaced. A character device, a FIFO or a socket,
/// or a path that leads to one (/dev/stdout, /proc/self/fd/N, a symbolic link to one), is
/// opened and written in place, as a shell's "> path" writes it, without the guarantee of
/// all or nothing; a block device is refused. On Windows the new file takes the folder's
/// default permissions, and a symbolic link is replaced itself.
void replaceFileContent(const std::string& path, std::string_view content);

}  // namespace vorn::settings

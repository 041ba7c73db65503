#pragma once
// The process-wide settings tree: directories, typed values and links below "/".
//
// Threading contract: any number of threads may read at once (open handles, exists, find,
// getEntries, findDirPaths, type, cwd) while no thread writes. Every write (clear, mkdir,
// set, link, remove) needs exclusive access: no other thread may read or write the tree
// meanwhile. The store takes no locks of its own.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "vorn/KernelExport.h"

/// The current call stack as text: a newline, then one demangled frame a line; empty where
/// the platform cannot give one.
class VORN_KERNEL_EXPORT StackTrace {
 public:
  static std::string print();
};

/// Turns a run-time type name (typeid(T).name()) into the readable name of the type.
class VORN_KERNEL_EXPORT TypeDemangle {
 public:
  std::string operator()(const char* name) const;
};

/// A handle on one directory of the settings tree. Handles are cheap and independent: any
/// number may be open on the same directory at once.
///
/// Members are exported one by one rather than with the class, so that the typed lookup
/// find<T>, which the settings library defines and keeps to itself, is not imported.
class Database {
 public:
  using Key = std::string;
  class Directory;

  /// Base of the store errors. what() is "Exception: " + the text + the stack at the throw.
  class VORN_KERNEL_EXPORT Exception : public std::exception {
   public:
    explicit Exception(const std::string& text);
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    ~Exception() override;
    const char* what() const noexcept override;

   private:
    std::string message;
  };

  /// A key or directory that names nothing. "currentDirectory" is the handle's cwd().
  class VORN_KERNEL_EXPORT NotFound : public Exception {
   public:
    NotFound(const std::string& currentDirectory, const std::string& text);
    ~NotFound() override;
  };

  /// A value of another type than the one asked for, or a write that the tree refuses.
  class VORN_KERNEL_EXPORT WrongType : public Exception {
   public:
    WrongType(const std::string& currentDirectory, const std::string& text);
    ~WrongType() override;
  };

  /// One item of the tree: a typed value, a directory or a link.
  class VORN_KERNEL_EXPORT GenericData {
   public:
    virtual ~GenericData();
    /// The name of the type of what the item holds ("int", "string", "Directory", "link", ...).
    virtual const char* type() const = 0;
    /// Null for values and directories; for a link, the absolute key it leads to.
    virtual const Key* indirection() const;
    /// This item as a directory, or null.
    virtual Directory* asDirectory();
  };

  /// A typed value. The seven stored types are int, double, std::string, bool and the
  /// vectors of std::string, int and double.
  template <class T>
  class Data final : public GenericData {
   public:
    explicit Data(T value) : _value(std::move(value)) {}
    const char* type() const override { return storedTypeName(static_cast<const T*>(nullptr)); }
    const T& value() const { return _value; }

   private:
    T _value;
  };

  /// A link to another key of the tree, which need not exist.
  class VORN_KERNEL_EXPORT Link final : public GenericData {
   public:
    explicit Link(Key target);
    ~Link() override;
    const char* type() const override;
    const Key* indirection() const override;

   private:
    Key _target;
  };

  /// The global index of the tree's items by full path (vorn/DatabaseTable.h).
  template <class Item>
  class Table;

  /// A handle on the root: absolute keys resolve, relative keys resolve under "/".
  VORN_KERNEL_EXPORT Database();
  /// A handle on the directory "path". Throws NotFound when "path" names no directory.
  VORN_KERNEL_EXPORT explicit Database(const std::string& path);
  // Out of line: the destructor is part of the kernel library's exported interface.
  VORN_KERNEL_EXPORT ~Database();  // NOLINT(performance-trivially-destructible)
  Database(const Database&) = default;
  Database& operator=(const Database&) = default;

  /// True when "key" (absolute, or relative to this handle) names a value, link or directory.
  VORN_KERNEL_EXPORT bool exists(const std::string& key) const;
  /// Each child of this handle's directory, name to type name ("Directory" for a directory).
  VORN_KERNEL_EXPORT std::map<std::string, std::string> getEntries() const;
  /// The full paths, without trailing "/", of the directories below "path" (only its direct
  /// children unless "recursive"), in ascending byte order. Throws NotFound for a missing path.
  VORN_KERNEL_EXPORT std::list<std::string> findDirPaths(const std::string& path,
                                                         bool recursive) const;
  /// The type name of what "key" resolves to, through links. Throws NotFound when it names
  /// nothing.
  VORN_KERNEL_EXPORT std::string type(const std::string& key) const;
  /// The item that "key" names, links not followed, or null: for programs that walk the whole
  /// tree, such as a settings-file writer. Queries read values with find<T>.
  VORN_KERNEL_EXPORT const GenericData* item(const std::string& key) const;
  /// The path of this handle's directory, without the trailing "/" ("/" for the root).
  VORN_KERNEL_EXPORT std::string cwd() const;
  /// Divides "key" at its last "/": "/a/b" gives "/a" and "b", "/b" gives "/" and "b", and a
  /// key without "/" gives "" (this handle's directory) and the key.
  VORN_KERNEL_EXPORT static void split(const std::string& key, std::string& dir, std::string& leaf);

  /// The value stored at "key", of type T; see the typed lookup of the settings library.
  template <class T>
  const T& find(const std::string& key);

  // Writes. Keys are absolute or relative to this handle's directory. A refused write throws
  // a Database::Exception naming the key and leaves the tree as it was.

  /// Empties the tree; afterwards only the root exists. Open handles must not be used again.
  VORN_KERNEL_EXPORT static void clear();
  /// Runs "fill" on an empty tree and keeps what it wrote; when "fill" throws, the previous
  /// content is put back as it was and the exception passes on. Open handles must not be
  /// used again.
  VORN_KERNEL_EXPORT static void rebuild(const std::function<void()>& fill);
  /// Creates the directory "key" and its missing parents; nothing happens where it exists.
  VORN_KERNEL_EXPORT void mkdir(const std::string& key);
  /// Stores "value" at "key", creating missing parents and replacing a value or link there.
  template <class T>
  VORN_KERNEL_EXPORT void set(const std::string& key, const T& value);
  /// Stores a string, so that a literal never becomes a bool.
  VORN_KERNEL_EXPORT void set(const std::string& key, const char* value);
  /// Stores at "key" a link to the absolute key "target", which need not exist yet.
  VORN_KERNEL_EXPORT void link(const std::string& key, const std::string& target);
  /// Removes the value, link or whole directory at "key"; nothing happens where it is absent.
  VORN_KERNEL_EXPORT void remove(const std::string& key);

 private:
  VORN_KERNEL_EXPORT static const char* storedTypeName(const int*);
  VORN_KERNEL_EXPORT static const char* storedTypeName(const double*);
  VORN_KERNEL_EXPORT static const char* storedTypeName(const std::string*);
  VORN_KERNEL_EXPORT static const char* storedTypeName(const bool*);
  VORN_KERNEL_EXPORT static const char* storedTypeName(const std::vector<std::string>*);
  VORN_KERNEL_EXPORT static const char* storedTypeName(const std::vector<int>*);
  VORN_KERNEL_EXPORT static const char* storedTypeName(const std::vector<double>*);

  VORN_KERNEL_EXPORT Directory* findDir(const std::string& dir) const;
  VORN_KERNEL_EXPORT GenericData* findData(Directory*& dir, std::string& leaf,
                                           bool followLinks) const;
  GenericData* resolve(const std::string& key) const;
  std::string absoluteKey(const std::string& key) const;
  template <class ItemType, class Value>
  void store(const std::string& key, Value&& value);
  Directory* parentOf(const std::string& path, std::size_t end, const char* verb,
                      const std::string& key);
  static void destroyTree();

  VORN_KERNEL_EXPORT static Table<GenericData>* _data;
  Directory* _dir;
};

#include "vorn/DatabaseTable.h"  // IWYU pragma: export

/// A directory of the tree.
class VORN_KERNEL_EXPORT Database::Directory final : public GenericData {
 public:
  explicit Directory(Key path);
  ~Directory() override;
  const char* type() const override;
  Directory* asDirectory() override;
  /// The full path, ending in "/" ("/" for the root).
  const Key& path() const { return _path; }
  /// The index hash of path(), from which the hash of path() + key continues.
  std::uint64_t pathHash() const { return _pathHash; }

 private:
  friend class Database;
  Key _path;
  std::uint64_t _pathHash;
  // The children's index entries, in the order they were created; the directory owns the
  // children's items. Names are the keys' last components.
  std::vector<Table<GenericData>::Entry*> _children;
};

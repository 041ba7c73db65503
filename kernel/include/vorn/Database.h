#pragma once
// The process-wide settings tree: directories, typed values and links below "/".
//
// Threading contract: any number of threads may read at once (open handles, exists, find,
// getEntries, findDirPaths, type, cwd) while no thread writes. Every write (clear,
// rebuild, mkdir, set, link, remove) needs exclusive access: no other thread may read or write the
// tree meanwhile. The store takes no locks of its own.
//
// Links: a link that leads to a directory serves as that directory wherever a directory does:
// in keys at any component, for handles, and in listings. A chain of more than 32 links, or
// one that comes round to itself, raises NotFound saying so.
//
// Handles and removal: a handle whose directory is removed (by remove, clear, or a rebuild
// that replaces the tree, as loading a settings file does) stays safe to hold, copy and
// destroy, and every other operation through it raises NotFound naming its directory.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <string_view>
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
/// number may be open on the same directory at once. A handle outlives its directory safely:
/// once the directory is gone, every operation but copying and destruction raises NotFound.
///
/// Members are exported one by one rather than with the class: the typed lookup find<T> is
/// defined and exported by the settings library, Vorn::CosimulationSettings, not by the store.
class Database {
 public:
  using Key = std::string;
  /// A directory of the tree; the filler hands them out, and only the store looks inside.
  class Directory;

  /// Base of the store errors. what() is "Exception: " + the text + the stack at the throw;
  /// in the text, bytes that are not UTF-8 and control characters are written as \xNN.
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

  /// A key or directory that names nothing. "currentDirectory" is the handle's cwd(). A text
  /// or directory longer than about 200 bytes keeps its first and last 96 bytes, with the
  /// number of bytes cut between them; so does WrongType.
  class VORN_KERNEL_EXPORT NotFound : public Exception {
   public:
    NotFound(const std::string& currentDirectory, const std::string& text);
    /// As above, naming "key", the item or directory that names nothing: absolute, or relative
    /// to "currentDirectory".
    NotFound(const std::string& currentDirectory, const std::string& text, std::string key);
    ~NotFound() override;
    /// The handle's directory, whole; the key that names nothing as the caller wrote it, or
    /// empty where the error is not about one key.
    const std::string& directory() const noexcept { return _directory; }
    const std::string& key() const noexcept { return _key; }

   private:
    std::string _directory;
    std::string _key;
  };

  /// A value of another type than the one asked for, or a write that the tree refuses.
  class VORN_KERNEL_EXPORT WrongType : public Exception {
   public:
    WrongType(const std::string& currentDirectory, const std::string& text);
    /// As above, for "key" (absolute, or relative to "currentDirectory") that holds a "found"
    /// where an "expected" was asked for: stored type names, "int", "Directory", ...
    WrongType(const std::string& currentDirectory, const std::string& text, std::string key,
              std::string expected, std::string found);
    ~WrongType() override;
    /// The handle's directory, whole; the key, or empty where the error is not about one key.
    const std::string& directory() const noexcept { return _directory; }
    const std::string& key() const noexcept { return _key; }
    const std::string& expected() const noexcept { return _expected; }
    const std::string& found() const noexcept { return _found; }

   private:
    std::string _directory;
    std::string _key;
    std::string _expected;
    std::string _found;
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
    /// As above, for a reader that walks the tree (Database::listChildren).
    const Directory* asDirectory() const { return const_cast<GenericData*>(this)->asDirectory(); }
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

  /// Adds items to a new tree from the top down, as a loader reads a file.
  class Filler;

  /// One child of a directory as a walk over the whole tree meets it: its name and the item
  /// itself (a link stays a link). Both stay valid until something is removed from the tree.
  struct Child {
    std::string_view name;
    const GenericData* item;
  };

  /// The name that type() gives for a stored value of type T, one of the seven stored types:
  /// the same text at the same address for every such value, so that a reader of many items
  /// may compare the pointers before the texts.
  template <class T>
  static const char* storedTypeName() {
    return storedTypeName(static_cast<const T*>(nullptr));
  }

  /// A handle on the root: absolute keys resolve, relative keys resolve under "/".
  VORN_KERNEL_EXPORT Database();
  /// A handle on the directory "path", or on the directory that a link at "path" leads to.
  /// Throws NotFound when "path" names no directory.
  VORN_KERNEL_EXPORT explicit Database(const std::string& path);
  // Out of line: the destructor is part of the kernel library's exported interface.
  VORN_KERNEL_EXPORT ~Database();  // NOLINT(performance-trivially-destructible)
  Database(const Database&) = default;
  Database& operator=(const Database&) = default;

  /// True when "key" (absolute, or relative to this handle) names a value, link or directory;
  /// links on the way are followed, a link at the end counts as it stands. Throws NotFound
  /// when a link on the way leads nowhere, round in a cycle or through too many links.
  VORN_KERNEL_EXPORT bool exists(const std::string& key) const;
  /// Each child of this handle's directory, name to type name: "Directory" for a directory and
  /// for a link that leads to one, "link" for any other link.
  VORN_KERNEL_EXPORT std::map<std::string, std::string> getEntries() const;
  /// The names of the directories directly under this handle's directory, a link that leads
  /// to one included, in ascending byte order: the "Directory" entries of getEntries, without
  /// building the map.
  VORN_KERNEL_EXPORT std::vector<std::string> getDirectoryNames() const;
  /// The full paths, without trailing "/", of the directories below "path" (only its direct
  /// children unless "recursive"), in ascending byte order. A link to a directory is listed
  /// under its own path; the walk does not descend through links. Throws NotFound for a
  /// missing path.
  VORN_KERNEL_EXPORT std::list<std::string> findDirPaths(const std::string& path,
                                                         bool recursive) const;
  /// The type name of what "key" resolves to, through links. Throws NotFound when it names
  /// nothing.
  VORN_KERNEL_EXPORT std::string type(const std::string& key) const;
  /// The item that "key" names, a link at the end not followed (links on the way are), or
  /// null: for programs that walk the whole tree, such as a settings-file writer, which keeps
  /// a link a link. Queries read values with find<T>.
  VORN_KERNEL_EXPORT const GenericData* item(const std::string& key) const;
  /// The path of this handle's directory, without the trailing "/" ("/" for the root); for a
  /// handle opened through a link, the path of the directory it leads to.
  VORN_KERNEL_EXPORT std::string cwd() const;
  /// Starts fetching from memory up to "items" items below this handle's directory, the nearer
  /// levels first, for a reader about to read most of that subtree (the queries of one
  /// participant or interface): in a tree larger than the cache, their misses then overlap
  /// instead of coming one read after the other. A hint: it changes nothing, and links are not
  /// followed. Raises NotFound, as every read, once the handle's directory is gone.
  VORN_KERNEL_EXPORT void readAhead(std::size_t items) const;
  /// The children of this handle's directory into "children", emptied first, in ascending
  /// byte order of their names: for a program that walks the whole tree, such as check's
  /// search for the keys no query reads. Their nodes are fetched from memory ahead, so that a
  /// walk through a large tree waits for a directory's children together.
  VORN_KERNEL_EXPORT void listChildren(std::vector<Child>& children) const;
  /// As listChildren, for "directory", a directory that a walk has reached
  /// (GenericData::asDirectory of a child): the walk goes down without a lookup by path.
  VORN_KERNEL_EXPORT static void listChildren(const Directory& directory,
                                              std::vector<Child>& children);
  /// Divides "key" at its last "/": "/a/b" gives "/a" and "b", "/b" gives "/" and "b", and a
  /// key without "/" gives "" (this handle's directory) and the key.
  VORN_KERNEL_EXPORT static void split(const std::string& key, std::string& dir, std::string& leaf);
  /// "text" as the store's errors show it: every byte that is not part of well-formed UTF-8,
  /// and every byte of a control character but the tab, written as \xNN, the line breaks as \n
  /// and \r. The settings-file loader and the tools show text by the same rule.
  VORN_KERNEL_EXPORT static std::string escaped(std::string_view text);

  /// The value stored at "key" (absolute, or relative to this handle), of type T: int, double,
  /// std::string, std::vector<std::string> or bool. Raises NotFound for a key that names
  /// nothing, WrongType for another type. Defined and exported by the settings library: link
  /// Vorn::CosimulationSettings (pkg-config vorn-cosimulation-settings) to use it.
  template <class T>
  const T& find(const std::string& key);

  // Writes. Keys are absolute or relative to this handle's directory; a link to a directory on
  // the way leads into that directory. A refused write throws a Database::Exception naming
  // the key and leaves the tree as it was. What a write does to open handles is said with it:
  // a handle whose directory it removes raises NotFound from then on; others are untouched.

  /// Empties the tree; afterwards only the root exists. Handles on the root stay usable;
  /// every other open handle raises NotFound from then on. Inside the "fill" of rebuild it
  /// empties the tree being filled, and the previous tree still comes back should "fill" throw.
  VORN_KERNEL_EXPORT static void clear();
  /// Runs "fill" on an empty tree and keeps what it wrote; when "fill" throws, the previous
  /// content is put back as it was and the exception passes on. Loading a settings file is a
  /// rebuild. While "fill" runs, handles opened before raise NotFound (their tree is out of
  /// reach); once it has succeeded they raise NotFound for good, except handles on the root;
  /// once it has failed they work again, and handles opened inside "fill" raise NotFound.
  VORN_KERNEL_EXPORT static void rebuild(const std::function<void()>& fill);
  /// Creates the directory "key" and its missing parents; nothing happens where it exists.
  /// Open handles are untouched.
  VORN_KERNEL_EXPORT void mkdir(const std::string& key);
  /// Stores "value" at "key", creating missing parents and replacing a value or link there.
  /// Open handles are untouched: no directory is ever replaced by a value.
  template <class T>
  VORN_KERNEL_EXPORT void set(const std::string& key, const T& value);
  /// Stores a string, so that a literal never becomes a bool.
  VORN_KERNEL_EXPORT void set(const std::string& key, const char* value);
  /// Stores at "key" a link to the absolute key "target", which need not exist yet. Open
  /// handles are untouched.
  VORN_KERNEL_EXPORT void link(const std::string& key, const std::string& target);
  /// Removes the value, link or whole directory at "key"; nothing happens where it is absent.
  /// Handles on a removed directory, or on any directory below it, raise NotFound from then
  /// on; a handle opened through a removed link keeps the directory it leads to.
  VORN_KERNEL_EXPORT void remove(const std::string& key);

 private:
  VORN_KERNEL_EXPORT static const char* storedTypeName(const int*);
  VORN_KERNEL_EXPORT static const char* storedTypeName(const double*);
  VORN_KERNEL_EXPORT static const char* storedTypeName(const std::string*);
  VORN_KERNEL_EXPORT static const char* storedTypeName(const bool*);
  VORN_KERNEL_EXPORT static const char* storedTypeName(const std::vector<std::string>*);
  VORN_KERNEL_EXPORT static const char* storedTypeName(const std::vector<int>*);
  VORN_KERNEL_EXPORT static const char* storedTypeName(const std::vector<double>*);

  // What following links found: the item, the directory that holds it and its name there.
  struct Reached {
    GenericData* item;
    Directory* parent;
    const char* name;
    std::size_t nameLength;
  };
  class LinkTrail;
  // What a lookup does with a link at the end of its key: keeps it as it stands, follows it,
  // or enters it as a directory on the way, so that a link leading nowhere is an error.
  enum class AtTheEnd { Kept, Followed, Entered };

  VORN_KERNEL_EXPORT Directory* findDir(const std::string& dir) const;
  VORN_KERNEL_EXPORT GenericData* findData(Directory*& dir, std::string& leaf,
                                           bool followLinks) const;
  GenericData* resolve(const std::string& key, AtTheEnd end) const;
  GenericData* walkKey(const std::string& key, Directory* current, AtTheEnd end) const;
  Reached walk(Directory* from, const char* path, std::size_t length, AtTheEnd end,
               LinkTrail& trail) const;
  Reached follow(GenericData* link, const Directory& parent, const char* name,
                 std::size_t nameLength, LinkTrail& trail) const;
  // A directory, or a link that leads to one: what listings name as a directory.
  bool servesAsDirectory(GenericData* item, const Directory& parent, std::string_view name) const;
  Directory* linkedDirectory(GenericData* link, const Directory& parent, const char* name,
                             std::size_t nameLength, const std::string& key) const;
  std::string pathText() const;
  std::string absoluteKey(const std::string& key) const;
  template <class ItemType, class Value>
  void store(const std::string& key, Value&& value);
  Directory* parentOf(const std::string& path, std::size_t end, const char* verb,
                      const std::string& key);
  static void destroyTree();
  void open(Directory* directory, std::uint64_t indexHash, const char* path, std::size_t length);

  // This handle's directory, or NotFound when it is gone. Checking costs one comparison as
  // long as no directory has been removed since the handle was opened.
  Directory* directory() const { return _removalsSeen == _removals ? _dir : checkedDirectory(); }
  VORN_KERNEL_EXPORT Directory* checkedDirectory() const;

  // Counts the writes that removed a directory (remove, clear, rebuild).
  VORN_KERNEL_EXPORT static std::uint64_t _removals;

  // Room for the directory's path in messages: a longer path keeps its first and last halves.
  static constexpr std::size_t kPathRoom = 100;

  Directory* _dir;
  std::uint64_t _removalsSeen;
  // What tells a live directory from a dead one that left its memory to another: the
  // directory's serial number, and the low half of its index hash, to find it in the index.
  std::uint32_t _serial;
  std::uint32_t _indexHash;
  // The directory's path, kept for messages; the whole length, of which _path may hold less.
  std::uint32_t _pathLength;
  char _path[kPathRoom];
};

/// Adds the items of a new tree from the top down, as a loader reads a file: each item goes
/// by its plain name into a directory that the filler made, so that no key is parsed or
/// walked and only the new name is looked up. Meant for the "fill" of rebuild; a directory it
/// returns stays valid until something is removed from the tree. A refused addition throws a
/// Database::Exception and adds nothing: a name that is empty or holds "/" (NotFound), a name
/// that the directory holds already (WrongType), a link target that is not an absolute key.
class Database::Filler {
 public:
  /// The root directory.
  VORN_KERNEL_EXPORT static Directory* root();
  /// Makes room in the index for about "items" items in all, so that it need not grow step by
  /// step while they are added.
  VORN_KERNEL_EXPORT static void expect(std::size_t items);
  /// Whether "parent" holds a child named "name".
  VORN_KERNEL_EXPORT static bool holds(const Directory& parent, std::string_view name);
  /// Adds the empty directory "name" to "parent" and returns it.
  VORN_KERNEL_EXPORT static Directory* addDirectory(Directory& parent, std::string_view name);
  /// Adds "value", of one of the seven stored types, as "name" to "parent".
  template <class T>
  VORN_KERNEL_EXPORT static void addValue(Directory& parent, std::string_view name, T value);
  /// Adds a link named "name" to "parent" that leads to the absolute key "target".
  VORN_KERNEL_EXPORT static void addLink(Directory& parent, std::string_view name,
                                         std::string target);

 private:
  static std::uint64_t checkedChildHash(Directory& parent, std::string_view name);
  template <class ItemType, class... Arguments>
  static void add(Directory& parent, std::string_view name, Arguments&&... arguments);
};

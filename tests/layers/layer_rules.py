"""The rules the host's targets keep, each a function of a Tree returning its
violations as (rule, text). The allowances are the Tree's link graph."""
import os
import re
import subprocess
import tempfile

# The C++20 standard library's headers, those of C's included.
STANDARD_HEADERS = """
algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts
condition_variable coroutine deque exception execution filesystem format forward_list fstream
functional future initializer_list iomanip ios iosfwd iostream istream iterator latch limits list
locale map memory memory_resource mutex new numbers numeric optional ostream queue random ranges
ratio regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector version
cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg
cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
""".split()


def standard_library_files(compiler):
    """Every file the compiler reads for the whole standard library: what a
    target that may use only the standard library may reach outside the
    project, whichever of these headers brings it in."""
    probe = "".join(f"#if __has_include(<{h}>)\n#include <{h}>\n#endif\n" for h in STANDARD_HEADERS)
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, "standard_library.cpp")
        with open(source, "w", encoding="utf-8") as f:
            f.write(probe)
        out = subprocess.run([compiler, "-std=c++20", "-M", source], capture_output=True, text=True, check=True)
    words = out.stdout.replace("\\\n", " ").split()
    return {os.path.realpath(w) for w in words[1:] if not w.endswith(":") and not w.startswith(scratch)}


def built(tree):
    """Every object built after every file it was built from, so that an edit
    made after configuring or building is seen."""
    found = []
    for target in tree.targets.values():
        for source, obj in target.cxx_objects():
            deps = tree.dependencies(target, obj)
            if deps is None:
                found.append(("built", f"{obj} has no dependency file: build the tree before testing it"))
                continue
            stamp = os.path.getmtime(obj)
            for dep in deps:
                if not os.path.exists(dep) or os.path.getmtime(dep) > stamp:
                    found.append(("built", f"{source} was changed after it was built ({dep}): build first"))
                    break
    return found


def includes(tree):
    """Each file an object reads from the project belongs to its own target
    or to one whose headers its links show; the frame's gauge-only headers
    belong to no host target's reach, linked or not."""
    found = []
    for target in tree.targets.values():
        sees = tree.sees(target.name)
        for source, obj in target.cxx_objects():
            for dep in tree.dependencies(target, obj) or []:
                if not tree.in_project(dep):
                    continue
                owners = tree.owners(dep)
                gauges_only = {o for o in owners if tree.targets[o].gauges_only}
                if gauges_only:
                    found.append(("gauges only", f"{source} ({target.name}) reads {dep}, a header of the gauges' "
                                  f"frame ({', '.join(sorted(gauges_only))}), which the host never includes"))
                elif not owners:
                    found.append(("include", f"{source} ({target.name}) reads {dep}, which belongs to no layer"))
                elif not owners & sees:
                    found.append(("include", f"{source} ({target.name}) reads {dep} of "
                                  f"{', '.join(sorted(owners))}, above or beside it; it may read those of "
                                  f"{', '.join(sorted(sees))}"))
    return found


def calls(tree):
    """Each symbol a target's objects need is defined by itself, by a target it
    links, or by none of the project's (the system's and runtime's)."""
    definers = {}
    for target in tree.targets.values():
        for source, obj in target.cxx_objects():
            for symbol in tree.defined(obj):
                definers.setdefault(symbol, set()).add(target.name)
    found = []
    for target in tree.targets.values():
        linked = tree.linked(target.name)
        for source, obj in target.cxx_objects():
            for symbol in sorted(tree.needed(obj)):
                others = definers.get(symbol, set())
                if others and not others & linked:
                    found.append(("call", f"{source} ({target.name}) needs {symbol}, which only "
                                  f"{', '.join(sorted(others))} defines, above or beside it"))
    return found


def standard_only(tree):
    """A target marked STANDARD_CXX_ONLY, and every object it pulls in from
    below, reads no file outside the project but the standard library's and
    calls the system directly nowhere (a stdcall symbol)."""
    found = []
    allowed = None
    for target in tree.targets.values():
        if not target.standard_cxx_only:
            continue
        if allowed is None:
            allowed = standard_library_files(tree.compiler)
        for owner, source, obj in tree.objects_needed(target.name):
            where = f"{source} (in {target.name}" + ("" if owner == target.name else f" from {owner}") + ")"
            outside = [d for d in tree.dependencies(tree.targets[owner], obj) or []
                       if not tree.in_project(d) and d not in allowed]
            if outside:
                more = f" and {len(outside) - 1} more" if len(outside) > 1 else ""
                found.append(("standard C++", f"{where} reads {outside[0]}{more}, outside the C++ standard library"))
            for symbol in sorted(tree.needed(obj)):
                if re.search(r"@\d+$", symbol):
                    found.append(("standard C++", f"{where} calls the system: {symbol}"))
    return found


def order(tree):
    """The link graph is an order: no target reaches itself through its
    links, and none links the gauges' frame."""
    found = []
    for target in tree.targets.values():
        below = set()
        for link in target.links:
            if link in tree.targets:
                below |= tree.linked(link)
        if target.name in below:
            found.append(("order", f"{target.name} is linked by a target it links: the layers loop"))
        frame = {t for t in below if tree.targets[t].gauges_only}
        if frame and not target.gauges_only:
            found.append(("gauges only", f"{target.name} links the gauges' frame ({', '.join(sorted(frame))})"))
    return found


ORDER_RULES = [built, includes, calls, standard_only, order]


def check_order(tree):
    return [v for rule in ORDER_RULES for v in rule(tree)]


# Calls that take a file's name in the ANSI code page, where a UTF-8 name
# that is not ASCII arrives garbled: the system's ...A calls and the C
# runtime's narrow ones, by their undecorated names. GetModuleHandleA and
# ...ExA are not among them: the host asks them for its own program (null) or
# by address, and a module already loaded is found by its handle.
NARROW_FUNCTIONS = set("""
CreateFileA LoadLibraryA LoadLibraryExA GetModuleFileNameA GetModuleFileNameExA
GetFileAttributesA GetFileAttributesExA SetFileAttributesA FindFirstFileA FindFirstFileExA FindNextFileA
DeleteFileA MoveFileA MoveFileExA CopyFileA CopyFileExA ReplaceFileA CreateHardLinkA
CreateDirectoryA RemoveDirectoryA GetFullPathNameA GetLongPathNameA GetShortPathNameA SearchPathA
GetCurrentDirectoryA SetCurrentDirectoryA GetTempPathA GetTempFileNameA GetFinalPathNameByHandleA
CreateProcessA ShellExecuteA ShellExecuteExA FindFirstChangeNotificationA
GetPrivateProfileStringA WritePrivateProfileStringA GetOpenFileNameA GetSaveFileNameA PlaySoundA sndPlaySoundA
fopen freopen _open _sopen _sopen_s _creat _stat _stat32 _stat64 _stat32i64 _stat64i32 stat
_access access _chdir _mkdir _rmdir _unlink unlink remove rename _findfirst _findfirst32 _findfirst64
_fullpath _popen _spawnl _spawnv _execl _execv
""".split())
# The C++ library's narrow names, by their demangled symbols: a file stream
# opened with a char string, and std::filesystem::path made from or turned
# into one (the code page's conversion, not UTF-8's).
NARROW_STREAM = "a file stream opened with a narrow name"
NARROW_PATH = "a path made from or turned into a narrow string"
NARROW_LIBRARY = [
    (re.compile(r"^std::basic_filebuf<.*>::open\(char const\*"), NARROW_STREAM),
    (re.compile(r"^std::basic_[io]?fstream<.*>::(basic_[io]?fstream|open)"
                r"\((char const\*|std::__cxx11::basic_string<char,)"), NARROW_STREAM),
    (re.compile(r"^std::codecvt<wchar_t, char, int>::do_(in|out)\("), NARROW_PATH),
]


def narrow_calls(tree):
    """{(source relative to the project, call)} for every narrow call the
    host's objects make: a system or C runtime call by its undecorated name
    (no __imp_, leading underscore or @size), a library one by its label."""
    found = set()
    for target in tree.targets.values():
        for source, obj in target.cxx_objects():
            calls = {re.sub(r"@\d+$", "", re.sub(r"^(__imp_)?_", "", s)) for s in tree.needed(obj)}
            calls &= NARROW_FUNCTIONS
            for symbol, defined in tree.symbols(obj, demangled=True).items():
                calls |= {label for pattern, label in NARROW_LIBRARY if not defined and pattern.search(symbol)}
            found |= {(os.path.relpath(source, tree.source_dir), call) for call in calls}
    return found

"""A small tree of layers of its own, built with the host's compiler, with one
violation planted at a time: each rule must catch what is planted for it and
the tree without it must pass, or the check on the host proves nothing.

    frame (gauges only)   beside        high -> low       pure -> low
low holds a file that includes <windows.h>, which low may do and pure may not
reach."""
import concurrent.futures
import os
import subprocess
import tempfile

from layer_tree import Tree

FILES = {
    "low/low.h": "#pragma once\n#include <string>\nstd::string LowName();\n",
    "low/low.cpp": '#include "low.h"\nstd::string LowName() { return "low"; }\n',
    "low/system_call.cpp": "#include <windows.h>\nint SystemCall() { return int(GetTickCount()); }\n",
    "high/high.h": "#pragma once\nconstexpr int kHigh = 2;\nint HighFunction();\n",
    "high/high.cpp": '#include "high.h"\n#include "low.h"\nint HighFunction() { return int(LowName().size()); }\n',
    "beside/beside.h": "#pragma once\nint BesideFunction();\n",
    "beside/beside.cpp": '#include "beside.h"\nint BesideFunction() { return 3; }\n',
    "pure/pure.cpp": '#include <vector>\n#include "low.h"\nsize_t PureCount() { return LowName().size(); }\n',
    "frame/frame.h": "#pragma once\nconstexpr int kGaugeOnly = 4;\n",
}
TARGETS = [
    # name, its own link line, what linking it shows, flags
    ("low", [], [], {}),
    ("high", ["low"], ["low"], {}),
    ("beside", [], [], {}),
    ("pure", ["low"], ["low"], {"standard_cxx_only": True}),
    ("frame", [], [], {"gauges_only": True}),
]

# What is planted in which target (a file, or a new link line for it, or
# both), and the rule that must catch it.
CASES = [
    ("an include with a path, quoted", "low", '#include "../high/high.h"\nint A() { return kHigh; }\n', None,
     "include"),
    ("an include with a path, bracketed", "low", "#include <../high/high.h>\nint A() { return kHigh; }\n", None,
     "include"),
    ("an include through a macro", "low", "#define UP(layer) <../layer/layer.h>\n#include UP(high)\n", None,
     "include"),
    ("an include beside", "high", '#include "../beside/beside.h"\n', None, "include"),
    ("a call upward", "low", "int HighFunction();\nint A() { return HighFunction(); }\n", None, "call"),
    ("a call beside", "high", "int BesideFunction();\nint A() { return BesideFunction(); }\n", None, "call"),
    ("a system header in a standard-only layer", "pure", "#include <windows.h>\n", None, "standard C++"),
    ("a standard-only layer's call into system code below", "pure",
     "int SystemCall();\nint B() { return SystemCall(); }\n", None, "standard C++"),
    ("a direct system call from a standard-only layer", "pure",
     'extern "C" __attribute__((stdcall)) unsigned GetTickCount();\nunsigned C() { return GetTickCount(); }\n',
     None, "standard C++"),
    ("a gauge-only header", "low", '#include "../frame/frame.h"\n', None, "gauges only"),
    ("a gauge-only header, the frame linked", "low", '#include "../frame/frame.h"\n', ["frame"], "gauges only"),
    ("a file edited after its build", "low", "int E() { return 5; }\n", None, "built"),
    ("a loop in the link graph", "low", None, ["high"], "order"),
]


class PlantedTree:
    def __init__(self, compiler, nm, scratch):
        self.compiler, self.nm, self.scratch = compiler, nm, scratch
        self.src = os.path.join(scratch, "src")
        self.build = os.path.join(scratch, "build")
        for path, text in FILES.items():
            self.write(path, text)

    def write(self, path, text):
        full = os.path.join(self.src, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)
        return full

    def object_of(self, target, source):
        return os.path.join(self.build, f"{target}.dir", os.path.basename(source) + ".obj")

    def compile(self, target, source):
        """The object, built as CMake builds the host's: its folder and those of
        what it sees on the include path, a dependency file beside it."""
        obj = self.object_of(target, source)
        os.makedirs(os.path.dirname(obj), exist_ok=True)
        folders = [os.path.join(self.src, t) for t in self.seen_folders(target)]
        command = [self.compiler, "-std=c++20", "-c", source, "-o", obj, "-MD", "-MF", obj + ".d"]
        command += [f"-I{f}" for f in folders]
        subprocess.run(command, check=True, capture_output=True)
        return obj

    @staticmethod
    def seen_folders(target):
        shows = {name: shown for name, _, shown, _ in TARGETS}
        links = {name: linked for name, linked, _, _ in TARGETS}
        seen, todo = [target], list(links[target])
        while todo:
            name = todo.pop()
            if name not in seen:
                seen.append(name)
                todo.extend(shows[name])
        return seen

    def table(self, extra=None, links=None, alone=False):
        """host_layers.json's form for this tree, with `extra` (target, source)
        added, or `alone` in it, and `links` replacing targets' link lines."""
        entries = []
        for name, linked, shown, flags in TARGETS:
            sources = [] if alone else [
                os.path.join(self.src, p) for p in FILES if p.startswith(name + "/") and p.endswith(".cpp")]
            if extra and extra[0] == name:
                sources.append(extra[1])
            linked = (links or {}).get(name, linked)
            entries.append({
                "name": name, "type": "INTERFACE_LIBRARY" if name == "frame" else "STATIC_LIBRARY",
                "home": [os.path.join(self.src, name)], "links": linked, "passes_on": linked, "shows": shown,
                "standard_cxx_only": flags.get("standard_cxx_only", False),
                "gauges_only": flags.get("gauges_only", False), "compile_dir": self.build,
                "sources": sources, "objects": [self.object_of(name, s) for s in sources]})
        return Tree({"source_dir": self.src, "binary_dir": self.build, "compiler": self.compiler, "nm": self.nm,
                     "targets": entries})


def prove(check, compiler, nm):
    """(case, caught?, what was found) for every case, and the clean tree's
    findings last, as the case None."""
    with tempfile.TemporaryDirectory(prefix="planted-layers-") as scratch:
        tree = PlantedTree(compiler, nm, scratch)
        builds = [(p.split("/")[0], os.path.join(tree.src, p)) for p in FILES if p.endswith(".cpp")]
        for number, (case, target, text, _, _) in enumerate(CASES):
            if text is not None:
                builds.append((target, tree.write(f"{target}/planted_{number}.cpp", text)))
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            list(pool.map(lambda b: tree.compile(*b), builds))
        results = []
        for number, (case, target, text, links, rule) in enumerate(CASES):
            extra = None
            if text is not None:
                extra = (target, os.path.join(tree.src, target, f"planted_{number}.cpp"))
                if rule == "built":
                    later = os.path.getmtime(tree.object_of(*extra)) + 10
                    os.utime(extra[1], (later, later))
            found = check(tree.table(extra=extra, links={target: links} if links else None))
            results.append((case, any(r == rule for r, _ in found), found))
        clean = check(tree.table())
        results.append((None, not clean, clean))
        return results


# A narrow call of each kind, with what it includes, and the label
# narrow_calls must give it; then the same calls made wide, which it must not
# flag.
NARROW_CALLS = [
    ("CreateFileA", "<windows.h>", "CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);"),
    ("LoadLibraryA", "<windows.h>", "LoadLibraryA(name);"),
    ("GetModuleFileNameA", "<windows.h>", "char path[MAX_PATH]; GetModuleFileNameA(nullptr, path, MAX_PATH);"),
    ("fopen", "<cstdio>", 'std::fopen(name, "rb");'),
    ("a file stream opened with a narrow name", "<fstream>", "std::ifstream file{std::string(name)};"),
    ("a file stream opened with a narrow name", "<fstream>", "std::ofstream file(name);"),
    ("a path made from or turned into a narrow string", "<filesystem>",
     "std::filesystem::exists(std::filesystem::path(name));"),
]
WIDE_CALLS = """
    CreateFileW(wide, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    LoadLibraryW(wide);
    wchar_t path[MAX_PATH]; GetModuleFileNameW(nullptr, path, MAX_PATH);
    _wfopen(wide, L"rb");
    std::filesystem::path utf8(std::u8string(reinterpret_cast<const char8_t*>(name)));
    std::ifstream in(utf8);
    std::ofstream out(utf8);
"""


def prove_narrow(narrow_calls, compiler, nm):
    """(label, found?) for each narrow call planted alone, then ("wide", the
    labels found in the wide calls, which should be none)."""
    with tempfile.TemporaryDirectory(prefix="planted-narrow-") as scratch:
        tree = PlantedTree(compiler, nm, scratch)
        sources = []
        for number, (_, header, call) in enumerate(NARROW_CALLS):
            text = f"#include {header}\n#include <string>\nvoid Planted(const char* name) {{ {call} }}\n"
            sources.append(("low", tree.write(f"low/narrow_{number}.cpp", text)))
        headers = "".join(f"#include {h}\n" for h in sorted({h for _, h, _ in NARROW_CALLS}))
        text = f"{headers}void Planted(const char* name, const wchar_t* wide) {{ {WIDE_CALLS} }}\n"
        sources.append(("low", tree.write("low/wide.cpp", text)))
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            list(pool.map(lambda b: tree.compile(*b), sources))
        results = []
        for (label, _, _), source in zip(NARROW_CALLS, sources):
            found = narrow_calls(tree.table(extra=source, alone=True))
            results.append((label, any(call == label for _, call in found)))
        found = narrow_calls(tree.table(extra=sources[-1], alone=True))
        results.append(("wide", sorted(call for _, call in found)))
        return results

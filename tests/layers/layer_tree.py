"""The host's targets as the build made them: the link graph read back from
host_layers.json, each object with the headers the compiler says it read (its
dependency file) and the symbols it defines and needs (nm)."""
import json
import os
import subprocess


def real(path, base=None):
    if base and not os.path.isabs(path):
        path = os.path.join(base, path)
    return os.path.realpath(path)


class Target:
    def __init__(self, entry):
        self.name = entry["name"]
        self.type = entry["type"]
        self.home = [real(h) for h in entry["home"]]
        self.links = entry["links"]          # its own link line
        self.passes_on = entry["passes_on"]  # what linking it links too
        self.shows = entry["shows"]          # whose headers linking it shows
        self.standard_cxx_only = entry["standard_cxx_only"]
        self.gauges_only = entry["gauges_only"]
        self.compile_dir = entry["compile_dir"]
        self.sources = [real(s) for s in entry["sources"]]
        self.objects = [real(o) for o in entry["objects"]]

    def cxx_objects(self):
        """(source, object) of each C++ source; the object's name ends with
        the source's path under the target's folder, '..' written '__'."""
        by_tail = {}
        for source in self.sources:
            if source.endswith((".cpp", ".cc", ".cxx")):
                for home in self.home:
                    tail = os.path.relpath(source, home).replace("..", "__")
                    by_tail[tail] = source
        pairs = []
        for obj in self.objects:
            tail = os.path.splitext(obj.split(f"/{self.name}.dir/", 1)[-1])[0]
            if tail in by_tail:
                pairs.append((by_tail[tail], obj))
        return pairs


class Tree:
    def __init__(self, table):
        self.source_dir = real(table["source_dir"])
        self.binary_dir = real(table["binary_dir"])
        self.compiler = table["compiler"]
        self.nm = table["nm"]
        self.targets = {t["name"]: Target(t) for t in table["targets"]}
        self._symbols = {}

    @staticmethod
    def load(path):
        with open(path, encoding="utf-8") as f:
            return Tree(json.load(f))

    def _closure(self, start, step):
        found, todo = set(), list(start)
        while todo:
            name = todo.pop()
            if name in found or name not in self.targets:
                continue
            found.add(name)
            todo.extend(step(self.targets[name]))
        return found

    def sees(self, name):
        """The targets whose headers `name` is given: itself, what it links,
        and what those show in turn (as CMake passes on include folders)."""
        first = self.targets[name].links
        return {name} | self._closure(first, lambda t: t.shows)

    def linked(self, name):
        """Every target linked into `name`, itself included."""
        return {name} | self._closure(self.targets[name].links, lambda t: t.passes_on)

    def in_project(self, path):
        return any(path == root or path.startswith(root + os.sep) for root in (self.source_dir, self.binary_dir))

    def owners(self, path):
        """The targets whose folder is the deepest one holding `path`."""
        best, owners = -1, set()
        for target in self.targets.values():
            for home in target.home:
                if path.startswith(home + os.sep):
                    if len(home) > best:
                        best, owners = len(home), {target.name}
                    elif len(home) == best:
                        owners.add(target.name)
        return owners

    def dependencies(self, target, obj):
        """The files the compiler read for `obj`, from its dependency file,
        or None if there is none."""
        try:
            with open(obj + ".d", encoding="utf-8") as f:
                text = f.read()
        except FileNotFoundError:
            return None
        # One make rule, the object first; a line ending in a backslash goes on.
        text = text.replace("\\\n", " ").split("\n\n")[0]
        words = text.replace("\\ ", "\0").split()
        deps = [w.replace("\0", " ") for w in words[1:] if not w.endswith(":")]
        return [real(d, target.compile_dir) for d in deps]

    def symbols(self, obj, demangled=False):
        """{symbol: defined?} of one object file, as nm lists it."""
        key = (obj, demangled)
        if key not in self._symbols:
            command = [self.nm] + (["--demangle"] if demangled else []) + [obj]
            out = subprocess.run(command, capture_output=True, text=True, check=True).stdout
            table = {}
            for line in out.splitlines():
                # "00000000 T name", or "         U name" with no address.
                parts = line.split(None, 1 if line.startswith(" ") else 2)
                if len(parts) < 2:
                    continue
                kind, name = parts[-2], parts[-1]
                if kind in "Nn-?":
                    continue
                table[name] = table.get(name, False) or kind not in "Uw"
            self._symbols[key] = table
        return self._symbols[key]

    def defined(self, obj):
        return {s for s, d in self.symbols(obj).items() if d}

    def needed(self, obj):
        return {s for s, d in self.symbols(obj).items() if not d}

    def objects_needed(self, name):
        """The objects a native build of `name` takes: its own, and those of
        the targets it links that define what they need, as a linker would
        pull them from the archives."""
        candidates = []
        for other in sorted(self.linked(name)):
            for source, obj in self.targets[other].cxx_objects():
                candidates.append((other, source, obj))
        chosen = [c for c in candidates if c[0] == name]
        defined = set().union(*(self.defined(c[2]) for c in chosen)) if chosen else set()
        wanted = set().union(*(self.needed(c[2]) for c in chosen)) if chosen else set()
        progress = True
        while progress:
            progress = False
            for c in candidates:
                if c in chosen:
                    continue
                provides = self.defined(c[2])
                if (wanted - defined) & provides:
                    chosen.append(c)
                    defined |= provides
                    wanted |= self.needed(c[2])
                    progress = True
        return chosen

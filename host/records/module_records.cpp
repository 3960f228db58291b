/*
 * Follows the addresses stored in a gauge module from one record to the next, asking the image to
 * check a record before its bytes are read, and copies the findings into plain structs.
 * FindModuleRecords comes first, since the header, root and generation it returns are the
 * arguments the other functions need. WalkTree turns the root into a flat list of elements, whose
 * addresses ReadFailures and ReadTable can start from. Finding the records stops at the first
 * failure, while the tree and list readers keep what they have read so far and describe the
 * trouble through Note.
 */
#include "module_records.h"

#include <algorithm>
#include <cstring>

#include "element_kinds.h"
#include "record_limits.h"
#include "record_offsets.h"
#include "records.h"
#include "text_utilities.h"

namespace host {

namespace {

// Drops a text that is already listed, so a limit hit by many elements is reported once. A null
// list means the caller does not want the problems.
void Note(std::vector<std::string>* problems, const std::string& what) {
    if (problems && std::find(problems->begin(), problems->end(), what) == problems->end()) problems->push_back(what);
}

// Keeps the 32 bits and changes only their reading: 0xFFFFFFFF becomes -1.
int32_t Signed(const uint8_t* p) { return int32_t(WordAt(p)); }

// Copies the bytes because a record may lie at an address not aligned for a double.
double RealAt(const uint8_t* p) {
    double value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Walks depth first through two methods that call each other: Element lists one element, then
// Children calls Element for its children. The output vector doubles as the set of visited
// addresses, so it must be empty when a walk begins.
class TreeWalker {
public:
    TreeWalker(const ModuleImage& image, int generation, std::vector<TreeElement>* elements,
               std::vector<std::string>* problems)
        : image_(image), generation_(generation), elements_(*elements), problems_(problems) {}

    // A refused element takes its subtree with it, but the walk returns to Children and goes on
    // with the siblings.
    void Element(uint32_t address, int depth, int parent) {
        // Elements 0 to 255 are listed and the next one is refused. The text names no address, so
        // Note folds the repeats from later siblings into one.
        if (elements_.size() >= kMostElements) {
            Note(problems_,
                 std::string("more than ") + std::to_string(kMostElements) + " elements; the rest are not listed");
            return;
        }
        // The root has depth 0, so depth 64 is still listed and 65 is not. This also bounds the
        // recursion.
        if (depth > kDeepestTree) {
            Note(problems_, "the element tree is deeper than " + std::to_string(kDeepestTree) +
                                "; deeper elements are not listed");
            return;
        }
        // An element is pushed before its children are visited, so in a loop A, B, A the second A
        // is found here and the walk ends.
        for (const TreeElement& e : elements_)
            if (e.address == address) {
                Note(problems_, "element " + image_.Where(address) +
                                    " is reached twice (the tree loops or shares an element); listed once");
                return;
            }
        // The header alone is read first, because the size of the whole record depends on the kind
        // stored in it.
        Result<const uint8_t*> header = image_.Record(address, offsets::kElementHeaderSize, Access::kRead);
        if (!header) {
            Note(problems_, "element " + header.message());
            return;
        }
        TreeElement e;
        e.address = address;
        e.kind = WordAt(*header + offsets::kElementKind);
        e.depth = depth;
        e.parent = parent;
        // An unknown kind is noted but does not stop the walk: the element is still listed and its
        // children are followed.
        if (!ElementKindOf(e.kind))
            Note(problems_, "element " + image_.Where(address) + " is of unknown kind " + std::to_string(e.kind));
        // Write access is asked for here, unlike for the header. A failure only leaves the element
        // unusable; it stays in the list so that its children keep a parent index.
        Result<const uint8_t*> whole = image_.Record(address, ElementRecordSize(e.kind, generation_), Access::kWrite);
        e.usable = whole.ok();
        if (!e.usable) Note(problems_, "element " + whole.message() + ": the host cannot keep its readings there");
        // Children get the index and not a pointer, since the recursion grows the vector and may
        // move its contents.
        int index = int(elements_.size());
        elements_.push_back(e);
        Children(address, WordAt(*header + offsets::kElementChildren), depth, index);
    }

private:
    // The array holds element addresses and ends with a null; a null array address means a leaf.
    void Children(uint32_t element, uint32_t children, int depth, int index) {
        if (!children) return;
        for (int i = 0; i < kMostChildren; ++i) {
            std::optional<uint32_t> child = image_.Word(children + 4 * i);
            if (!child) {
                Note(problems_, "children array of element " + image_.Where(element) + " runs out of the module");
                return;
            }
            if (!*child) return;
            Element(*child, depth + 1, index);
        }
        // Reached after 64 entries without a null. Those children have been walked already, so an
        // array with exactly 64 children is noted too: 63 and the null are the most that pass
        // silently.
        Note(problems_, "children array of element " + image_.Where(element) + " has no null end within " +
                            std::to_string(kMostChildren) + " entries");
    }

    const ModuleImage& image_;
    int generation_;
    std::vector<TreeElement>& elements_;
    std::vector<std::string>* problems_;
};

}  // namespace

// Checks run from the exports inwards, and each step relies on the one before: Linkage gives the
// header, the header's version gives its size and the generation, and the header gives the root.
Result<ModuleRecords> FindModuleRecords(const ModuleImage& image, const PeHeaders& headers) {
    Result<uint32_t> linkage = FindExport(image, headers, "Linkage");
    if (!linkage) return Failure("not a gauge module: " + linkage.message());
    Result<uint32_t> import_table = FindExport(image, headers, "ImportTable");
    if (!import_table) return Failure("not a gauge module: " + import_table.message());

    Result<const uint8_t*> l = image.Record(*linkage, offsets::kLinkageSize, Access::kRead);
    if (!l) return Failure("Linkage " + l.message());
    if (WordAt(*l + offsets::kLinkageModuleId) != kModuleId)
        return Failure("not a gauge module: Linkage.module_id is " + Hex(WordAt(*l + offsets::kLinkageModuleId)) +
                       ", not 0x13");
    Result<const uint8_t*> t = image.Record(*import_table, offsets::kImportTableSize, Access::kRead);
    if (!t) return Failure("ImportTable " + t.message());
    if (WordAt(*t + offsets::kImportTableId) != kImportId)
        return Failure("not a gauge module: ImportTable.import_id is " + Hex(WordAt(*t + offsets::kImportTableId)) +
                       ", not 0xF");
    // Asked separately from the read check above, so that the message can name the section that
    // refuses writing.
    if (!image.Record(*import_table, offsets::kImportTableSize, Access::kWrite)) {
        const ImageSection* section = image.SectionOf(*import_table);
        return Failure("ImportTable is in a read-only section (" + (section ? section->name : std::string("?")) +
                       "): the host cannot store its services table there");
    }

    uint32_t header = WordAt(*l + offsets::kLinkageFirstHeader);
    if (!header) return Failure("not a gauge module: Linkage names no gauge header");
    // Only the first word is checked here, because the version decides how long the header must
    // be. The whole header is checked once the generation is known.
    Result<const uint8_t*> h = image.Record(header, 4, Access::kRead);
    if (!h) return Failure("gauge header " + h.message());
    uint32_t version = WordAt(*h + offsets::kHeaderVersion);
    if (version != kHeaderVersion610 && version != kHeaderVersion800)
        return Failure("gauge header version " + std::to_string(version) + " is neither 610 nor 800");
    int generation = version == kHeaderVersion800 ? 2 : 1;
    h = image.Record(header, generation == 2 ? offsets::kHeader800Size : offsets::kHeaderSize, Access::kRead);
    if (!h) return Failure("gauge header " + h.message());

    uint32_t root_list = WordAt(*h + offsets::kHeaderRootList);
    // Two steps lead to the root: the header holds the address of a list, and the list's first
    // word is the root's address.
    std::optional<uint32_t> root = image.Word(root_list);
    if (!root_list || !root || !*root) return Failure("gauge header has no root element");
    // The host hangs its image record on the root: a static image it can write.
    Result<const uint8_t*> r = image.Record(*root, ElementRecordSize(kStaticImage, generation), Access::kWrite);
    if (!r) return Failure("root element " + r.message());

    // The values are matched to the fields by position, so their order must follow the declaration
    // of ModuleRecords.
    return ModuleRecords{*linkage, *import_table, header, generation, root_list, *root};
}

void WalkTree(const ModuleImage& image, uint32_t root, int generation, std::vector<TreeElement>* elements,
              std::vector<std::string>* problems) {
    // Elements left from an earlier walk would count towards the limit and be taken for already
    // visited ones.
    elements->clear();
    if (problems) problems->clear();
    TreeWalker(image, generation, elements, problems).Element(root, 0, -1);
}

// Adds to the problems without clearing them, so one list can collect the findings for many
// elements. Rows read before a failure are returned.
std::vector<FailureRow> ReadFailures(const ModuleImage& image, uint32_t element, std::vector<std::string>* problems) {
    std::vector<FailureRow> rows;
    std::optional<uint32_t> list = image.Word(element + offsets::kElementFailures);
    // A list address that is null or cannot be read gives no rows and no note.
    if (!list || !*list) return rows;
    for (int i = 0; i < kMostFailureRows; ++i) {
        Result<const uint8_t*> row =
            image.Record(*list + i * offsets::kFailureRowSize, offsets::kFailureRowSize, Access::kRead);
        if (!row) {
            Note(problems, "failure list of element " + image.Where(element) + " runs out of the module");
            return rows;
        }
        // A zero key ends the list, but the end row must still lie whole in the module, as it is
        // checked before its key is read.
        if (WordAt(*row) == 0) return rows;
        rows.push_back({WordAt(*row), WordAt(*row + 4)});
    }
    Note(problems, "failure list of element " + image.Where(element) + " has no end row within " +
                       std::to_string(kMostFailureRows) + " rows");
    return rows;
}

void ReadTable(const ModuleImage& image, uint32_t needle, std::vector<TableRow>* rows,
               std::vector<std::string>* problems) {
    rows->clear();
    std::optional<uint32_t> table = image.Word(needle + offsets::kNeedleTable);
    std::optional<uint32_t> count = image.Word(needle + offsets::kNeedleTableRows);
    if (!table || !count || *count == 0) return;
    // Too large a count is noted and then capped: with 100 declared rows, rows 0 to 63 are read.
    if (*count > kMostTableRows)
        Note(problems, "needle " + image.Where(needle) + " says its table has " + std::to_string(*count) +
                           " rows; the first " + std::to_string(kMostTableRows) + " are read");
    for (uint32_t i = 0; i < *count && i < kMostTableRows; ++i) {
        Result<const uint8_t*> row =
            image.Record(*table + i * offsets::kTableRowSize, offsets::kTableRowSize, Access::kRead);
        // Rows before the bad one stay in the result, so the caller may get fewer than the needle
        // declares.
        if (!row) {
            Note(problems,
                 "table of needle " + image.Where(needle) + " lies outside the module from row " + std::to_string(i));
            return;
        }
        rows->push_back({Signed(*row), Signed(*row + 4), RealAt(*row + offsets::kTableRowValue)});
    }
}

void ReadAreaList(const ModuleImage& image, uint32_t list, std::vector<AreaRecord>* areas,
                  std::vector<std::string>* problems) {
    areas->clear();
    // Tests the first record apart from the loop, so that a misplaced list is reported with the
    // image's own reason and the loop's message is left for lists that start well and then run
    // out.
    if (Result<const uint8_t*> first = image.Record(list, offsets::kMouseAreaSize, Access::kRead); !first) {
        Note(problems, "mouse-area list " + first.message());
        return;
    }
    for (int i = 0; i < kMostAreas; ++i) {
        uint32_t address = list + i * offsets::kMouseAreaSize;
        Result<const uint8_t*> record = image.Record(address, offsets::kMouseAreaSize, Access::kRead);
        if (!record) {
            Note(problems, "mouse-area list at " + image.Where(list) + " runs out of the module before its end record");
            return;
        }
        const uint8_t* a = *record;
        // Filled by position: the eleven words at offsets 0 to 40 must stay in the order of
        // AreaRecord's fields after the address.
        areas->push_back({address, WordAt(a), Signed(a + 4), Signed(a + 8), Signed(a + 12), Signed(a + 16),
                          Signed(a + 20), WordAt(a + 24), WordAt(a + 28), WordAt(a + 32), WordAt(a + 36),
                          WordAt(a + 40)});
        // Tested after the push, so the end record is included. A list cut short by a failure or
        // the limit has none, so a reader must also stop at the vector's size.
        if (WordAt(a) == kListEnd) return;
    }
    Note(problems, "mouse-area list at " + image.Where(list) + " has no end record within " +
                       std::to_string(kMostAreas) + " records");
}

// The generation is not checked here; the caller must know that the header has this field.
uint32_t HeaderAreaList(const ModuleImage& image, uint32_t header) {
    return image.Word(header + offsets::kHeaderMouseAreas).value_or(0);
}

std::string GaugeName(const ModuleImage& image, uint32_t header, std::vector<std::string>* problems) {
    // A name field that cannot be read becomes address 0 and is left to the check below.
    uint32_t name = image.Word(header + offsets::kHeaderGaugeName).value_or(0);
    if (Result<const uint8_t*> first = image.Record(name, 1, Access::kRead); !first) {
        Note(problems, "gauge name " + first.message());
        return {};
    }
    std::optional<std::string> text = image.Text(name, kLongestGaugeName);
    // The start of the name is known to be readable by now, so a missing text means that it did
    // not end within its section.
    if (!text) Note(problems, "text at " + image.Where(name) + " runs out of its section");
    return text.value_or("");
}

}  // namespace host

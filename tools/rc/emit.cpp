/*
 * Builds the text of two C++ sources by concatenation and returns it, leaving the writing to the
 * caller. One text defines the resource table, the other declares that table and points the module
 * record at it, so both must be made from the same resource list. Script and definition strings
 * become escaped literals, while export names are also pasted in as identifiers. The rows are
 * positional initialisers, so their order has to follow the fields of the platform structures.
 */
#include "emit.h"

#include <cstdio>

namespace rc {

namespace {

// A C++ string literal; everything outside printable ASCII as an octal escape,
// which never runs into the character after it.
std::string Literal(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            // The cast brings the unsigned byte back to char, so that it is appended as a
            // character.
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F && c != '?') {
            // A question mark is kept out of this branch and written as \077, so two in a row can
            // never form a trigraph in the generated source.
            out += static_cast<char>(c);
        } else {
            // A backslash, three digits and the terminator take five bytes. A newline followed by
            // the digit 1 comes out as \0121, read back as \012 and then 1.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\%03o", c);
            out += buffer;
        }
    }
    return out + "\"";
}

// The type flag matters because names and types share the same numbers: 3 as a type is RT_ICON,
// but a resource named 3 must stay MAKEINTRESOURCE(3).
std::string IdExpression(const ResourceId& id, bool type)
{
    if (!id.number)
        return Literal(id.text);
    if (type) {
        switch (*id.number) {
        case 3: return "RT_ICON";
        case 5: return "RT_DIALOG";
        case 6: return "RT_STRING";
        case 14: return "RT_GROUP_ICON";
        default: break;
        }
    }
    return "MAKEINTRESOURCE(" + std::to_string(*id.number) + ")";
}

std::string ByteArray(const std::string& name, const Bytes& data)
{
    std::string out = "const BYTE " + name + "[] = {";
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Starts a new row before bytes 0, 16, 32 and so on, so 18 bytes give a row of sixteen and
        // a row of two. The comma after the last byte is legal in an initialiser.
        if (i % 16 == 0)
            out += "\n   ";
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, " 0x%02X,", data[i]);
        out += buffer;
    }
    return out + "\n};\n";
}

}  // namespace

std::string ResourcesSource(const std::vector<CompiledResource>& resources, const std::string& scriptName)
{
    std::string out = "// Made by pockmark-rc from " + scriptName +
                      ": edit the script, not this file.\n"
                      "#include \"kernel/module.h\"\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < resources.size(); ++i)
        out +=
            "// " + resources[i].origin + "\n" + ByteArray("kResource" + std::to_string(i), resources[i].data) + "\n";
    out += "}  // namespace\n\nextern const PLATFORMRESOURCE PockmarkResources[] = {\n";
    // Array names are rebuilt from the index, so this loop must walk the list in the same order as
    // the one above. The extern is needed because a const object at namespace scope would
    // otherwise be private to its source file.
    for (std::size_t i = 0; i < resources.size(); ++i) {
        std::string data = "kResource" + std::to_string(i);
        out += "    {" + IdExpression(resources[i].type, true) + ", " + IdExpression(resources[i].name, false) + ", " +
               data + ", sizeof " + data + "},\n";
    }
    out += "};\n\nextern const std::size_t PockmarkResourceCount = sizeof PockmarkResources / sizeof "
           "PockmarkResources[0];\n";
    return out;
}

std::string ModuleSource(const ModuleDefinition& def, std::size_t resourceCount, const std::string& exportsHeader,
                         const std::string& definitionName)
{
    std::string out = "// Made by pockmark-rc from " + definitionName +
                      ": edit the definition, not this file.\n"
                      "#include \"kernel/module.h\"\n#include " +
                      Literal(exportsHeader) +
                      "\n\nextern const PLATFORMRESOURCE PockmarkResources[];\n\nnamespace {\n\n"
                      "// Each procedure passes through void (*)(), the type that converts to every other one.\n"
                      "const PLATFORMEXPORT kExports[] = {\n";
    for (const ExportEntry& entry : def.exports)
        out += "    {" + Literal(entry.name) + ", " + std::to_string(entry.ordinal) + ", (FARPROC)(void (*)())&" +
               entry.name + "},\n";
    // C++ has no zero-length arrays, so an empty export list gets one null row. The count written
    // further down is still 0, so the row is not counted as an export.
    if (def.exports.empty())
        out += "    {nullptr, 0, nullptr},\n";
    out += "};\n\n}  // namespace\n\nextern const PLATFORMMODULE PockmarkModule = {\n";
    out += "    " + Literal(def.name) + ",\n";
    out += "    " + Literal(def.description) + ",\n";
    // A definition that gives no executable type gets WINDOWS.
    out += "    " + Literal(def.exeType.empty() ? "WINDOWS" : def.exeType) + ",\n";
    out += "    " + std::to_string(def.heapSize) + ",\n";
    out += "    " + std::to_string(def.stackSize) + ",\n";
    out += "    kExports,\n";
    out += "    " + std::to_string(def.exports.size()) + ",\n";
    out += "    PockmarkResources,\n";
    out += "    " + std::to_string(resourceCount) + ",\n";
    out += "    " + std::to_string(def.expectedVersion) + ",\n};\n";
    return out;
}

}  // namespace rc

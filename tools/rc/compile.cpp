/*
 * Builds the resource list for one script in a single pass: string blocks first, then file-backed
 * resources, then dialogs. The bytes come from the encoders or straight from a file, and each
 * result goes through one gate that refuses a second resource with the same type and name. The
 * list and the running icon image number are the state shared along the way. A problem found here
 * ends the pass with a SourceError that carries a place in the script.
 */
#include "compile.h"

#include "win31.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace rc {

namespace {

ResourceId Numbered(LPCSTR predefined)
{
    // RT_STRING and its kin are small integers dressed as pointers, so the cast recovers the
    // number; RT_ICON becomes 3.
    return ResourceId{static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(predefined)), {}};
}

std::string IdText(const ResourceId& id) { return id.number ? std::to_string(*id.number) : id.text; }

Bytes ReadResourceFile(const FileStatement& statement, const std::string& scriptFile,
                       const std::vector<std::string>& dirs)
{
    namespace fs = std::filesystem;
    // A bare script name has an empty parent path, which leaves the file name relative to the
    // working directory. An absolute file name replaces whatever directory it is joined to.
    std::vector<fs::path> places{fs::path(scriptFile).parent_path() / statement.fileName};
    for (const std::string& dir : dirs)
        places.push_back(fs::path(dir) / statement.fileName);
    for (const fs::path& place : places) {
        // With an error code, a place that cannot be examined counts as no match and the search
        // moves on instead of throwing a filesystem exception.
        std::error_code error;
        if (!fs::is_regular_file(place, error))
            continue;
        std::ifstream in(place, std::ios::binary);
        Bytes data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.is_open() || in.bad())
            throw SourceError(statement.where, "cannot read '" + place.string() + "'");
        return data;
    }
    throw SourceError(statement.where, "cannot find the file '" + statement.fileName + "'");
}

class Compiler {
public:
    Compiler(const std::string& scriptFile, const std::vector<std::string>& dirs) : scriptFile_(scriptFile), dirs_(dirs)
    {
    }

    std::vector<CompiledResource> run(const ResourceScript& script)
    {
        // The body runs only when there is at least one block, and so at least one string, which
        // is what makes front() valid here.
        for (auto& [block, data] : EncodeStringBlocks(script.strings))
            add(Numbered(RT_STRING), ResourceId{block, {}}, std::move(data),
                "string table block " + std::to_string(block), script.strings.front().where);
        for (const FileStatement& statement : script.files)
            file(statement);
        for (const DialogStatement& dialog : script.dialogs)
            add(Numbered(RT_DIALOG), dialog.name, EncodeDialog(dialog), "dialog " + IdText(dialog.name), dialog.where);
        // Moving the list out leaves the object spent, so one Compiler serves one run.
        return std::move(resources_);
    }

private:
    // Takes ownership of the bytes. The place passed in belongs to the later definition, so a
    // duplicate is reported there and not at the first one.
    void add(ResourceId type, ResourceId name, Bytes data, std::string origin, const SourcePlace& where)
    {
        for (const CompiledResource& other : resources_) {
            if (other.type == type && other.name == name)
                throw SourceError(where, origin + " is defined twice");
        }
        resources_.push_back(CompiledResource{std::move(type), std::move(name), std::move(data), std::move(origin)});
    }

    void file(const FileStatement& statement)
    {
        Bytes data = ReadResourceFile(statement, scriptFile_, dirs_);
        if (!statement.icon) {
            add(statement.type, statement.name, std::move(data),
                IdText(statement.type) + " " + IdText(statement.name) + " from " + statement.fileName, statement.where);
            return;
        }
        // EncodeIcon writes image numbers counting up from nextIconImage_ into the group, and the
        // loop below must hand out the same ones in the same order. If the first icon has two
        // images they become 1 and 2, and the next icon starts at 3.
        IconResources icon = EncodeIcon(data, nextIconImage_, statement.where);
        for (Bytes& image : icon.images) {
            add(Numbered(RT_ICON), ResourceId{nextIconImage_, {}}, std::move(image),
                "icon image " + std::to_string(nextIconImage_) + " of icon " + IdText(statement.name), statement.where);
            ++nextIconImage_;
        }
        add(Numbered(RT_GROUP_ICON), statement.name, std::move(icon.group),
            "icon " + IdText(statement.name) + " from " + statement.fileName, statement.where);
    }

    // References to the caller's objects, which must outlive the Compiler.
    const std::string& scriptFile_;
    const std::vector<std::string>& dirs_;
    std::vector<CompiledResource> resources_;
    std::uint16_t nextIconImage_ = 1;  // icon images are numbered across the whole module
};

}  // namespace

std::vector<CompiledResource> CompileScript(const ResourceScript& script, const std::string& scriptFile,
                                            const std::vector<std::string>& includeDirs)
{
    return Compiler(scriptFile, includeDirs).run(script);
}

}  // namespace rc

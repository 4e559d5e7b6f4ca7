// pockmark-rc: compiles the module's resource script and module definition
// into C++ sources that the program is built with.
//
//   pockmark-rc --rc FILE.rc --def FILE.def [--include DIR]...
//               --resources-out OUT.cpp --module-out OUT.cpp --exports-header HEADER
//
// A mistake in either file is reported as "file:line: message" on standard
// error, and the tool then exits with 1 without writing anything.
#include "compile.h"
#include "emit.h"
#include "module_definition.h"
#include "script.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>

namespace {

// Everything but the includes must be given a value on the command line.
struct Options {
    std::string rc;
    std::string def;
    std::vector<std::string> includes;
    std::string resourcesOut;
    std::string moduleOut;
    std::string exportsHeader;
};

constexpr const char* kUsage =
    "usage: pockmark-rc --rc FILE.rc --def FILE.def [--include DIR]... --resources-out OUT.cpp "
    "--module-out OUT.cpp --exports-header HEADER";

// Reads the arguments as pairs of option and value. The table maps each single-valued option to
// the field it fills, so a new one needs only a field and a row. A repeated option keeps its last
// value, whereas --include adds to the list in the order given, which is also the search order.
bool ParseOptions(int argc, char** argv, Options& options)
{
    std::map<std::string, std::string*> single{{"--rc", &options.rc},
                                               {"--def", &options.def},
                                               {"--resources-out", &options.resourcesOut},
                                               {"--module-out", &options.moduleOut},
                                               {"--exports-header", &options.exportsHeader}};
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 >= argc) {
            std::cerr << "pockmark-rc: " << option << " needs a value\n";
            return false;
        }
        // The value is taken as it stands, even if it looks like an option itself.
        std::string value = argv[++i];
        if (option == "--include") {
            options.includes.push_back(value);
        } else if (auto it = single.find(option); it != single.end()) {
            *it->second = value;
        } else {
            std::cerr << "pockmark-rc: unknown option " << option << "\n";
            return false;
        }
    }
    for (const auto& [option, value] : single) {
        // An option given with an empty value is treated like one left out. The map is sorted, so
        // with several missing the first in alphabetical order is named.
        if (value->empty()) {
            std::cerr << "pockmark-rc: " << option << " is missing\n";
            return false;
        }
    }
    return true;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw rc::SourceError({path, 0}, "cannot open the file");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file's previous content; binary mode writes the newlines exactly as they were
// generated.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes what is still buffered, so a full disk may only show up here. The state is
    // therefore tested after the close, not after the output.
    out.close();
    if (!out)
        throw rc::SourceError({path, 0}, "cannot write the file");
}

}  // namespace

// Exits with 2 for a wrong command line, 1 for a mistake in the input or a file that cannot be
// read or written, and 0 on success.
int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << kUsage << "\n";
        return 2;
    }
    try {
        // Both inputs are read and parsed, and the script compiled, before the first output is
        // opened. A mistake in either one thus leaves earlier outputs as they were.
        rc::ResourceScript script = rc::ParseScript(options.rc, ReadText(options.rc), options.includes);
        std::vector<rc::CompiledResource> resources = rc::CompileScript(script, options.rc, options.includes);
        // An empty list would generate a table with no rows, and C++ does not allow an array of
        // unknown bound to be initialised with nothing.
        if (resources.empty())
            throw rc::SourceError({options.rc, 0}, "the script defines no resources");
        rc::ModuleDefinition definition = rc::ParseModuleDefinition(options.def, ReadText(options.def));

        namespace fs = std::filesystem;
        // Only the file name goes into the heading, so the generated text does not depend on the
        // directory the script is in. The count given to ModuleSource comes from the same list,
        // which keeps the two sources in step.
        WriteText(options.resourcesOut, rc::ResourcesSource(resources, fs::path(options.rc).filename().string()));
        WriteText(options.moduleOut, rc::ModuleSource(definition, resources.size(), options.exportsHeader,
                                                      fs::path(options.def).filename().string()));
    } catch (const rc::SourceError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}

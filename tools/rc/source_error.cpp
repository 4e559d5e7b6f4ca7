/*
 * Composes the whole message before runtime_error is constructed, as its text cannot be set
 * afterwards.
 */
#include "source_error.h"

namespace rc {

namespace {

std::string Located(const SourcePlace& where, const std::string& message)
{
    std::string text = where.file;
    if (where.line > 0)
        text += ":" + std::to_string(where.line);
    return text + ": " + message;
}

}  // namespace

SourceError::SourceError(const SourcePlace& where, const std::string& message)
    : std::runtime_error(Located(where, message))
{
}

}  // namespace rc

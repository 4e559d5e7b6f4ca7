// Profile files whose lines end in CR LF, LF alone, CR alone (an old Mac
// editor's) or a mix, and what the keys A, B and C of section S read as.
// Plain data with no test framework: the native tests and the Win32 check
// program, which asks Windows' own reader, use the same rows.
#pragma once

namespace line_end_cases {

struct ReadCase {
    const char* label;
    const char* file;
    const char* a;  // null: the key is missing and reads as the default
    const char* b;
    const char* c;
};

inline constexpr ReadCase kReadCases[] = {
    {"crlf", "[S]\r\nA=1\r\nB=2\r\nC=3\r\n", "1", "2", "3"},
    {"lf", "[S]\nA=1\nB=2\nC=3", "1", "2", "3"},
    {"cr_only", "[S]\rA=1\rB=2\rC=3\r", "1", "2", "3"},
    {"cr_only_last_line_without_end", "[S]\rA=1\rB=2\rC=3", "1", "2", "3"},
    {"mixed", "[S]\r\nA=1\rB=2\nC=3\r\n", "1", "2", "3"},
    {"lf_then_cr", "[S]\n\rA=1\n\rB=2\n\rC=3", "1", "2", "3"},
    {"runs_of_cr_are_blank_lines", "[S]\r\r\r\rA=1\r\r\n\rB=2", "1", "2", nullptr},
    {"cr_ends_a_section", "[T]\rA=9\r[S]\rB=2\rA=1", "1", "2", nullptr},
    {"cr_ends_a_value", "[S]\rA= 1 \rB=x\ty\rC", "1", "x\ty", nullptr},
    {"cr_ends_a_comment", "[S]\r;A=1\rB=2", nullptr, "2", nullptr},
    {"quotes_before_cr", "[S]\rA=\"q\"\rB='x'\r", "q", "x", nullptr},
    {"byte_order_mark_then_cr", "\xEF\xBB\xBF[S]\rA=1\rB=2\r", "1", "2", nullptr},
};

}  // namespace line_end_cases

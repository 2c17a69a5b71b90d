#pragma once
// libxlsxwriter, loaded the first time a spreadsheet is written instead of with the program. The
// functions keep libxlsxwriter's names and signatures: call them as lxw().workbook_new_opt(...).

#include <xlsxwriter.h>

#include <QString>

namespace varendo {

struct XlsxApi {
    bool loaded = false;
    QString reason; // why it could not be loaded
    decltype(&::workbook_new_opt) workbook_new_opt = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::workbook_add_format) workbook_add_format = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    decltype(&::format_set_bold) format_set_bold = nullptr;
    decltype(&::format_set_bg_color) format_set_bg_color = nullptr;
    decltype(&::format_set_border) format_set_border = nullptr;
    decltype(&::format_set_align) format_set_align = nullptr;
    decltype(&::format_set_num_format) format_set_num_format = nullptr;
    decltype(&::worksheet_freeze_panes) worksheet_freeze_panes = nullptr;
    decltype(&::worksheet_set_column) worksheet_set_column = nullptr;
    decltype(&::worksheet_write_boolean) worksheet_write_boolean = nullptr;
    decltype(&::worksheet_write_datetime) worksheet_write_datetime = nullptr;
    decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::lxw_strerror) lxw_strerror = nullptr;
};

// Loaded once (thread-safe); check `loaded` before calling.
const XlsxApi &lxw();

} // namespace varendo

/*
 * Loads libxlsxwriter at run time and resolves each function the program uses into an XlsxApi of
 * function pointers with the library's own signatures. lxw() builds that table once and hands the
 * same one to every caller. Callers check `loaded` before using any pointer, and `reason` says why
 * loading failed.
 */
#include "xlsx_runtime.h"

#include "runtime_library.h"

namespace varendo {

namespace {

XlsxApi load()
{
    XlsxApi api;
    // The library the program was built against.
    RuntimeLibrary library("libxlsxwriter.so.4", QStringLiteral("libxlsxwriter"));
    library.resolve(api.workbook_new_opt, "workbook_new_opt");
    library.resolve(api.workbook_add_worksheet, "workbook_add_worksheet");
    library.resolve(api.workbook_add_format, "workbook_add_format");
    library.resolve(api.workbook_close, "workbook_close");
    library.resolve(api.format_set_bold, "format_set_bold");
    library.resolve(api.format_set_bg_color, "format_set_bg_color");
    library.resolve(api.format_set_border, "format_set_border");
    library.resolve(api.format_set_align, "format_set_align");
    library.resolve(api.format_set_num_format, "format_set_num_format");
    library.resolve(api.worksheet_freeze_panes, "worksheet_freeze_panes");
    library.resolve(api.worksheet_set_column, "worksheet_set_column");
    library.resolve(api.worksheet_write_boolean, "worksheet_write_boolean");
    library.resolve(api.worksheet_write_datetime, "worksheet_write_datetime");
    library.resolve(api.worksheet_write_number, "worksheet_write_number");
    library.resolve(api.worksheet_write_string, "worksheet_write_string");
    library.resolve(api.lxw_strerror, "lxw_strerror");
    // `loaded` and `reason` are read only after every resolve, so they cover the library as a
    // whole.
    api.loaded = library.ok();
    api.reason = library.reason();
    return api;
}

} // namespace

const XlsxApi &lxw()
{
    // The local static is built on the first call only. A failed load is not retried later in the
    // run: every caller sees the same failed table.
    static const XlsxApi api = load();
    return api;
}

} // namespace varendo

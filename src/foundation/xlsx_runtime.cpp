#include "xlsx_runtime.h"

#include <dlfcn.h>

#include <type_traits>

namespace varendo {

namespace {

XlsxApi load()
{
    XlsxApi api;
    // The library the program was built against (libxlsxwriter.so.4).
    void *library = dlopen("libxlsxwriter.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        api.reason = QStringLiteral("libxlsxwriter yüklenemedi: %1").arg(QString::fromLocal8Bit(dlerror()));
        return api;
    }
    bool ok = true;
    const auto resolve = [&](auto &target, const char *name) {
        target = reinterpret_cast<std::remove_reference_t<decltype(target)>>(dlsym(library, name));
        if (!target && ok) {
            ok = false;
            api.reason = QStringLiteral("libxlsxwriter: %1 bulunamadı").arg(QString::fromLatin1(name));
        }
    };
    resolve(api.workbook_new_opt, "workbook_new_opt");
    resolve(api.workbook_add_worksheet, "workbook_add_worksheet");
    resolve(api.workbook_add_format, "workbook_add_format");
    resolve(api.workbook_close, "workbook_close");
    resolve(api.format_set_bold, "format_set_bold");
    resolve(api.format_set_bg_color, "format_set_bg_color");
    resolve(api.format_set_border, "format_set_border");
    resolve(api.format_set_align, "format_set_align");
    resolve(api.format_set_num_format, "format_set_num_format");
    resolve(api.worksheet_freeze_panes, "worksheet_freeze_panes");
    resolve(api.worksheet_set_column, "worksheet_set_column");
    resolve(api.worksheet_write_boolean, "worksheet_write_boolean");
    resolve(api.worksheet_write_datetime, "worksheet_write_datetime");
    resolve(api.worksheet_write_number, "worksheet_write_number");
    resolve(api.worksheet_write_string, "worksheet_write_string");
    resolve(api.lxw_strerror, "lxw_strerror");
    api.loaded = ok;
    return api;
}

} // namespace

const XlsxApi &lxw()
{
    static const XlsxApi api = load();
    return api;
}

} // namespace varendo

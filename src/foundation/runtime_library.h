#pragma once

#include <QString>

#include <dlfcn.h>

namespace varendo {

// A shared library opened when first needed, and its functions looked up by name. The first thing
// that fails (the library itself or a function in it) becomes the reason the user is shown.
class RuntimeLibrary
{
public:
    // `file` is the library's file name with its major version (e.g. "libcurl.so.4"); `label` names it
    // in messages.
    RuntimeLibrary(const char *file, const QString &label) : m_label(label)
    {
        m_handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
        if (!m_handle)
            m_reason = QStringLiteral("%1 yüklenemedi: %2").arg(m_label, QString::fromLocal8Bit(dlerror()));
    }

    bool isOpen() const { return m_handle != nullptr; }
    // True while the library is open and every function asked for so far was found.
    bool ok() const { return m_handle && m_reason.isEmpty(); }
    QString reason() const { return m_reason; }

    template <typename F>
    bool resolve(F &target, const char *name)
    {
        target = m_handle ? reinterpret_cast<F>(dlsym(m_handle, name)) : nullptr;
        if (!target && m_reason.isEmpty())
            m_reason = QStringLiteral("%1: %2 bulunamadı").arg(m_label, QString::fromLatin1(name));
        return target != nullptr;
    }

private:
    QString m_label;
    QString m_reason;
    void *m_handle = nullptr; // kept open for the process's life, as the functions are used to the end
};

} // namespace varendo

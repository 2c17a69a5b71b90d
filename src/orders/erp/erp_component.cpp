/*
 * ErpSession owns one command's kernel, company, document, query and print objects as unique
 * pointers. The constructor creates the kernel through the factory. openCompany must succeed
 * before newDocument, query or printer, which otherwise throw. release, which the destructor also
 * runs, drops everything in reverse order of dependency.
 */
#include "erp_component.h"

#include <QDebug>

namespace varendo::erp {

ErpSession::ErpSession(const KernelFactory &factory)
{
    // An empty factory, a null result and a throwing factory all end in the same settings message,
    // with the cause's text appended when there is one.
    try {
        m_kernel = factory ? factory() : nullptr;
    } catch (const ErpError &e) {
        throw ErpError(QStringLiteral("NetopenX ayarları bulunamıyor...") + e.message());
    } catch (const std::exception &e) {
        throw ErpError(QStringLiteral("NetopenX ayarları bulunamıyor...") + QString::fromUtf8(e.what()));
    }
    if (!m_kernel)
        throw ErpError(QStringLiteral("NetopenX ayarları bulunamıyor..."));
}

ErpSession::~ErpSession()
{
    // A failed kernel free is only logged here, because release returns it as text instead of
    // throwing it.
    const QString failure = release();
    if (!failure.isEmpty())
        qWarning().noquote() << failure;
}

ICompany &ErpSession::openCompany(const CompanyLogin &login)
{
    try {
        m_company = m_kernel->openCompany(login);
    } catch (const ErpError &e) {
        throw ErpError(QStringLiteral("Netsis Hata : ") + e.message());
    }
    if (!m_company)
        throw ErpError(QStringLiteral("Netsis Hata : şirket açılamadı"));
    return *m_company;
}

IFatura &ErpSession::newDocument(DocumentKind kind)
{
    if (!m_company)
        throw ErpError(QStringLiteral("Şirket açık değil"));
    // Each call replaces and destroys the previous document. Query and print objects, by contrast,
    // are made once and then reused.
    m_document = m_kernel->newDocument(*m_company, kind);
    return *m_document;
}

IQuery &ErpSession::query()
{
    if (!m_company)
        throw ErpError(QStringLiteral("Şirket açık değil"));
    if (!m_query)
        m_query = m_kernel->newQuery(*m_company);
    return *m_query;
}

IPrint &ErpSession::printer()
{
    if (!m_company)
        throw ErpError(QStringLiteral("Şirket açık değil"));
    if (!m_print)
        m_print = m_kernel->newPrint(*m_company);
    return *m_print;
}

QString ErpSession::release()
{
    // Objects are dropped before the company is closed, and the company before the kernel is
    // freed, because each was made from the next one.
    if (m_document || m_query || m_print) {
        m_print.reset();
        m_query.reset();
        m_document.reset();
        if (onRelease)
            onRelease("objects");
    }
    if (m_company) {
        try {
            m_company->close();
        } catch (const std::exception &) {
            // a company that does not close is gone with its object
        }
        m_company.reset();
        if (onRelease)
            onRelease("company");
    }
    QString failure;
    if (m_kernel) {
        try {
            m_kernel->free();
        } catch (const ErpError &e) {
            failure = QStringLiteral("NetopenX Hata...") + e.message();
        } catch (const std::exception &e) {
            failure = QStringLiteral("NetopenX Hata...") + QString::fromUtf8(e.what());
        }
        // Reset even after a failed free, so a later release or the destructor finds nothing to do
        // and returns empty.
        m_kernel.reset();
        if (onRelease)
            onRelease("kernel");
    }
    return failure;
}

} // namespace varendo::erp

#pragma once
// The embedded server's stored procedures: each is a C++ function that reads its parameters, runs
// SQLite statements with bound values (never SQL built from its parameters), and returns a result set
// and output values.
//
// Adding procedures (one file per group, e.g. server/procedures/catalogue.cpp):
//
//   #include "procedure_registry.h"
//
//   namespace varendo::server {
//
//   static RowSet marka(ProcContext &ctx)
//   {
//       return ctx.query("SELECT DISTINCT MARKA FROM TB_STOKSABIT WHERE IFNULL(MARKA,'') <> '' ORDER BY MARKA");
//   }
//
//   static RowSet stokBilgiGetir(ProcContext &ctx)
//   {
//       // ":STOK_KODU" and ":CARIKOD" are taken from the procedure's own parameters.
//       return ctx.query("SELECT ... FROM ... WHERE s.STOK_KODU = :STOK_KODU AND c.CARI_KOD = :CARIKOD");
//   }
//
//   static RowSet cariHareket(ProcContext &ctx)
//   {
//       RowSet rows = ctx.query("SELECT ... WHERE cari_kod = :CARIKOD ORDER BY TARIH");
//       ctx.setOutput("TBORC", ctx.scalar("SELECT IFNULL(SUM(borc),0) FROM tblcahar WHERE cari_kod = :CARIKOD"));
//       return rows;
//   }
//
//   VARENDO_PROCEDURE_GROUP(catalogue)
//   {
//       registry.add({"ap_Marka", {}, marka});
//       registry.add({"ap_StokBilgiGetir", {{"STOK_KODU", QMetaType::QString}, {"CARIKOD", QMetaType::QString}},
//                     stokBilgiGetir});
//       registry.add({"ap_CariHareket",
//                     {{"CARIKOD", QMetaType::QString},
//                      {"TBORC", QMetaType::Double, ParamDirection::Output},
//                      {"TALACAK", QMetaType::Double, ParamDirection::Output}},
//                     cariHareket});
//       // A procedure that writes runs inside one transaction (all or nothing): set `writes`.
//       registry.add({"ap_SepetDeleteID", {{"KEY", QMetaType::Int}}, sepetDeleteId, ProcedureDef::Writes});
//   }
//
//   } // namespace varendo::server
//
// and list the file in CMake (server/procedures.cmake or your area's .cmake file):
//
//   varendo_server_procedures(catalogue procedures/catalogue.cpp)
//
// The group name must be a C identifier; the CMake function generates the call of its registration
// function, so nothing else needs editing. Parameter names are written without "@" and matched without
// regard to case; their order is the order of positional arguments ("EXEC ap_X :A,:B" binds by position,
// as SQL Server does) and of parameter discovery. A procedure raises an error for the client with
// ctx.raise("text") (the client shows the text).

#include "db_error.h"
#include "row_set.h"
#include "statement_engine.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantHash>

#include <functional>
#include <memory>

namespace varendo::server {

class ProcContext;
class SqliteSession;

struct ProcParamDecl {
    QString name; // without "@"
    QMetaType::Type type = QMetaType::QString;
    ParamDirection direction = ParamDirection::Input;
    // Value used when a call leaves the parameter out; without one, leaving it out is an error.
    QVariant defaultValue = QVariant();
    bool hasDefault = false;
    int size = 0;

    ProcParamDecl(const char *n, QMetaType::Type t = QMetaType::QString, ParamDirection d = ParamDirection::Input)
        : name(QString::fromLatin1(n)), type(t), direction(d) {}
    ProcParamDecl(const QString &n, QMetaType::Type t = QMetaType::QString, ParamDirection d = ParamDirection::Input)
        : name(n), type(t), direction(d) {}
    // A parameter with a default value ("= NULL" in T-SQL is withDefault(QVariant())).
    ProcParamDecl withDefault(const QVariant &value) const
    {
        ProcParamDecl p = *this;
        p.defaultValue = value;
        p.hasDefault = true;
        return p;
    }
    ProcParamDecl withSize(int s) const
    {
        ProcParamDecl p = *this;
        p.size = s;
        return p;
    }
};

using ProcFunction = std::function<RowSet(ProcContext &ctx)>;

struct ProcedureDef {
    enum Flags { ReadOnly = 0, Writes = 1 };
    QString name;
    QList<ProcParamDecl> params;
    ProcFunction body;
    int flags = ReadOnly;

    ProcedureDef(const char *n, QList<ProcParamDecl> p, ProcFunction b, int f = ReadOnly)
        : name(QString::fromLatin1(n)), params(std::move(p)), body(std::move(b)), flags(f) {}
    ProcedureDef(const QString &n, QList<ProcParamDecl> p, ProcFunction b, int f = ReadOnly)
        : name(n), params(std::move(p)), body(std::move(b)), flags(f) {}

    bool writes() const { return flags & Writes; }
    // Index of a declared parameter (without regard to case, "@" optional); -1 when unknown.
    int indexOf(QStringView paramName) const;
};

class ProcedureRegistry {
public:
    // The one table, filled on first use by every procedure group.
    static ProcedureRegistry &instance();

    // Adds (or replaces) a procedure. Not thread-safe: call it from a registration function.
    void add(ProcedureDef def);
    // Case-insensitive; nullptr when unknown.
    const ProcedureDef *find(QStringView name) const;
    bool contains(QStringView name) const { return find(name) != nullptr; }
    // All procedures sorted by name.
    QList<const ProcedureDef *> all() const;

private:
    ProcedureRegistry() = default;
    // key: upper-case name. Definitions stay where they are once added (sessions keep pointers to them).
    QHash<QString, std::shared_ptr<ProcedureDef>> m_procs;
};

// What a procedure body sees: its parameter values, its output values, and the session's database.
// Statements are SQLite's own dialect with ":NAME" parameters. Values come from `params`, then from the
// procedure's parameters of the same name (without regard to case); a name found in neither is an error.
class ProcContext {
public:
    ProcContext(SqliteSession &session, const ProcedureDef &def, QList<QVariant> values)
        : m_session(session), m_def(def), m_values(std::move(values)) {}

    const ProcedureDef &procedure() const { return m_def; }

    // Parameter values by name (without "@", no regard to case). Throws DbError for an undeclared name.
    const QVariant &value(QStringView name) const;
    bool isNull(QStringView name) const { return value(name).isNull(); }
    QString text(QStringView name) const;     // NULL -> empty
    int integer(QStringView name) const;      // NULL -> 0
    double real(QStringView name) const;      // NULL -> 0.0
    bool flag(QStringView name) const;        // 1, true, "1", "E", "true" -> true
    const QList<QVariant> &values() const { return m_values; }

    // Output and input/output parameters: the value the caller reads after the run.
    void setOutput(QStringView name, const QVariant &value);
    void setReturnValue(int value) { m_returnValue = value; }
    int returnValue() const { return m_returnValue; }

    // Runs one SQLite statement; bound values only.
    RowSet query(const QString &sql, const QVariantHash &params = {});
    // Runs a write; returns the number of rows it changed.
    int exec(const QString &sql, const QVariantHash &params = {});
    // First column of the first row, NULL when there is none.
    QVariant scalar(const QString &sql, const QVariantHash &params = {});
    qint64 lastInsertId() const;

    // The calling connection: its session id (spid), application-name tag, database login and name.
    int spid() const;
    QString applicationName() const;
    QString loginName() const;
    QString databaseName() const;

    // Ends the procedure with an error the client shows (its message is `message`).
    [[noreturn]] void raise(const QString &message) const { throw DbError(message); }

    SqliteSession &session() { return m_session; }

private:
    friend class SqliteSession;
    SqliteSession &m_session;
    const ProcedureDef &m_def;
    QList<QVariant> m_values;
    int m_returnValue = 0;
};

} // namespace varendo::server

// Defines the registration function of a group of procedures; the body receives `registry`.
#define VARENDO_PROCEDURE_GROUP(group) \
    void registerProcedureGroup_##group(::varendo::server::ProcedureRegistry &registry)

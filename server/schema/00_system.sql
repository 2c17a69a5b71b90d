-- System tables of the embedded server. Dates are text 'yyyy-MM-dd HH:mm:ss.zzz' in local time.

-- Facts about this database (schema version, when and by what it was made).
CREATE TABLE IF NOT EXISTS sys_info (
    name  TEXT PRIMARY KEY COLLATE NOCASE,
    value TEXT
);

-- Database logins. Passwords are kept only as salted PBKDF2-HMAC-SHA256 hashes (hex).
CREATE TABLE IF NOT EXISTS sys_logins (
    login_name    TEXT PRIMARY KEY COLLATE NOCASE,
    password_hash TEXT NOT NULL,
    salt          TEXT NOT NULL,
    iterations    INTEGER NOT NULL,
    created       TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'))
);

-- Every open link, so that other processes sharing the file see who is connected. A row whose process
-- is gone is ignored by the views and removed by the next link that opens.
CREATE TABLE IF NOT EXISTS sys_connections (
    spid          INTEGER PRIMARY KEY AUTOINCREMENT,
    program_name  TEXT NOT NULL DEFAULT '',
    login_name    TEXT NOT NULL DEFAULT '',
    host_name     TEXT NOT NULL DEFAULT '',
    host_process  INTEGER NOT NULL,
    database_name TEXT NOT NULL DEFAULT '',
    login_time    TEXT NOT NULL DEFAULT (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'))
);

-- What master.sys.sysprocesses / dm_exec_connections / dm_exec_sessions answer (live links only).
CREATE VIEW IF NOT EXISTS sys_sysprocesses AS
    SELECT spid, 1 AS dbid, program_name, login_name AS loginame, host_name AS hostname,
           host_process AS hostprocess, login_time, database_name
    FROM sys_connections WHERE tsql_process_alive(host_process);

CREATE VIEW IF NOT EXISTS sys_dm_exec_connections AS
    SELECT spid AS session_id, login_time AS connect_time, 'Shared memory' AS net_transport
    FROM sys_connections WHERE tsql_process_alive(host_process);

CREATE VIEW IF NOT EXISTS sys_dm_exec_sessions AS
    SELECT spid AS session_id, login_time, host_name, program_name, host_process AS host_process_id,
           login_name, 1 AS database_id
    FROM sys_connections WHERE tsql_process_alive(host_process);

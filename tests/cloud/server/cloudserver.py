#!/usr/bin/python3
"""The online store's test server: the text protocol over HTTPS on loopback,
backed by a private MariaDB (one database and one user per account), with a
plain-HTTP control port for the tests.

Ports (all on 127.0.0.1, chosen free at start, written to the state file):
  port            the store, certificate for 127.0.0.1 from the test CA
  wronghost_port  a certificate for other.example from the test CA
  untrusted_port  a certificate for 127.0.0.1 from a CA nobody trusts
  refused_port    nothing listens there
  control_port    plain HTTP, tests only

Control requests are POSTs to control_port/<verb> with "key==value" lines,
values escaped like the protocol's (backslash escapes); replies are
"key==value" lines the same way, "ok==1" or "ok==0" and "error==..." first.
"""

import argparse
import base64
import hashlib
import http.server
import os
import re
import secrets
import socket
import ssl
import sys
import threading
import time

import pymysql
import pymysql.converters

import updateserver

MAX_BODY = 64 * 1024 * 1024
MAX_DELAY_MS = 10000

# ---------------------------------------------------------------- escaping


_SIMPLE = {ord("t"): 9, ord("n"): 10, ord("r"): 13, ord('"'): 34, ord("'"): 39, ord("\\"): 92}
# A backslash, then two hex digits after "x", three octal digits, or any
# one byte (a simple escape, else the byte itself). A backslash at the end
# stays.
_UNESCAPE = re.compile(rb"\\(?:x([0-9a-fA-F]{2})|([0-7]{3})|(.))", re.S)


def _unescape_one(m):
    if m.group(1) is not None:
        v = int(m.group(1), 16)
    elif m.group(2) is not None:
        v = int(m.group(2), 8) & 255
    else:
        e = m.group(3)[0]
        return bytes((_SIMPLE.get(e, e),))
    return bytes((v,)) if v else b""


def unescape_bytes(raw):
    """The client's backslash escapes (bytes in, bytes out)."""
    raw = bytes(raw)
    if b"\\" not in raw:
        return raw
    return _UNESCAPE.sub(_unescape_one, raw)


_ESCAPES = {9: b"\\t", 10: b"\\n", 13: b"\\r", 34: b'\\"', 39: b"\\'", 92: b"\\\\"}
_ESCAPED = [_ESCAPES.get(c, b"\\x%02x" % c if c < 32 or c >= 127 else bytes((c,))) for c in range(256)]
_NEEDS_ESCAPE = re.compile(rb"[^\x20\x21\x23-\x26\x28-\x5b\x5d-\x7e]")


def escape_bytes(raw):
    """EscapeString of the client: printable ASCII stays."""
    return _NEEDS_ESCAPE.sub(lambda m: _ESCAPED[m.group(0)[0]], bytes(raw)).decode("ascii")


def decode_value(raw):
    """A value as EscapeEquals wrote it -> text."""
    return unescape_bytes(raw).replace(b"&#61;", b"=").decode("cp1252", "replace")


def encode_value(text):
    """Text -> the escaped form of the row texts."""
    if text is None:
        text = ""
    if isinstance(text, bytes):
        raw = text
    else:
        raw = str(text).encode("cp1252", "replace")
    return escape_bytes(raw).replace("=", "&#61;")


def ctl_escape(text):
    return escape_bytes(str(text).encode("cp1252", "replace"))


def ctl_unescape(text):
    return unescape_bytes(text.encode("latin-1")).decode("cp1252", "replace")


# ---------------------------------------------------------------- SQL text

NAME = re.compile(r"^[A-Za-z_][A-Za-z0-9_]{0,63}$")


class SqlRefused(Exception):
    pass


def translate_sql(sql):
    """Re-quotes every literal of the client's SQL for MariaDB and returns the
    statement it holds, with a key query in front of an INSERT split off.
    One statement per line, as the real server runs them: a ";" outside
    quotes may only end the line. Refuses changes of the SQL mode."""
    pieces = []  # (outside text, literal or None)
    statements = []
    current = []
    outside = []
    i = 0
    n = len(sql)
    while i < n:
        c = sql[i]
        if c in "'\"":
            j = i + 1
            raw = bytearray()
            while j < n and sql[j] != c:
                if sql[j] == "\\" and j + 1 < n:
                    raw += sql[j:j + 2].encode("latin-1")
                    j += 2
                else:
                    raw += sql[j].encode("latin-1")
                    j += 1
            if j >= n:
                raise SqlRefused("unterminated literal")
            value = decode_value(bytes(raw))
            current.append("'" + pymysql.converters.escape_string(value) + "'")
            i = j + 1
            continue
        if c == "`":
            j = sql.find("`", i + 1)
            if j < 0:
                raise SqlRefused("unterminated name")
            current.append(sql[i:j + 1])
            outside.append(sql[i:j + 1])
            i = j + 1
            continue
        if c == ";":
            if sql[i + 1:].strip():
                raise SqlRefused("several statements in one line")
            break
        current.append(c)
        outside.append(c)
        i += 1
    statements.append(("".join(current), "".join(outside)))
    result = []
    for text, bare in statements:
        if not text.strip():
            continue
        if re.search(r"sql_mode|^\s*set\b|@@", bare, re.I):
            raise SqlRefused("statement refused")
        m = re.search(r"\bINSERT\s+INTO\b", text, re.I)
        if m and m.start() > 0 and re.match(r"\s*SELECT\b", text, re.I) and re.search(r"\bINSERT\s+INTO\b", bare, re.I):
            result.append(("keyinsert", text[:m.start()].strip(), text[m.start():].strip()))
        else:
            result.append(("plain", text.strip(), None))
    return result


# ---------------------------------------------------------------- accounts


class Account:
    def __init__(self, aid, name, pwhash, fields):
        self.id = aid
        self.name = name
        self.pwhash = pwhash
        self.fields = fields  # login reply values
        self.db = "acc%d" % aid
        self.dbuser = "acc%d" % aid
        self.dbpass = secrets.token_hex(16)
        self.lock = threading.Lock()
        self.pool = []
        self.faults = []  # dicts: kind, count, cmd, value
        self.changes = {}  # table -> "yyyy-mm-dd hh:mm:ss"
        # The account's own clock, "yyyy-mm-dd hh:mm:ss" or None for the real
        # one: test programs share the server, so no pin reaches another's.
        self.pinned = None

    def now_text(self):
        if self.pinned:
            return self.pinned
        return time.strftime("%Y-%m-%d %H:%M:%S", time.localtime())

    def set_clock(self, cur):
        # Pooled connections keep a timestamp set earlier: set it every time.
        if self.pinned:
            cur.execute("SET timestamp=UNIX_TIMESTAMP(%s)", (self.pinned,))
        else:
            cur.execute("SET timestamp=DEFAULT")


class Store:
    def __init__(self, socket_path):
        self.socket_path = socket_path
        self.lock = threading.Lock()
        self.accounts = {}
        self.next_id = 1
        self.log = []  # (account id, path, body bytes, request head)
        self.ports = {}
        self.files_dir = None  # one folder per account below it

    @staticmethod
    def now_text(acc=None):
        if acc:
            return acc.now_text()
        return time.strftime("%Y-%m-%d %H:%M:%S", time.localtime())

    def root(self):
        return pymysql.connect(unix_socket=self.socket_path, user="root", charset="utf8", autocommit=True)

    def create_account(self, values):
        name = values.get("name", "")
        if not name:
            raise ValueError("name missing")
        with self.lock:
            for a in self.accounts.values():
                if a.name.lower() == name.lower():
                    raise ValueError("account exists")
            aid = self.next_id
            self.next_id += 1
        pwhash = values.get("pwhash") or hashlib.md5(values.get("password", "").encode("cp1252")).hexdigest()
        fields = {
            "maxdb": values.get("maxdb", "102400"),
            "maxfiles": values.get("maxfiles", "512000"),
            "maxcount": values.get("maxcount", "1000"),
            "ende": values.get("ende", "2099-12-31"),
            "sperren": values.get("sperren", "0"),
            "pid": values.get("pid", "3"),
            "paket": values.get("paket", "M"),
        }
        for key in ("minversion", "drivegroup"):
            if key in values:
                fields[key] = values[key]
        acc = Account(aid, name, pwhash, fields)
        con = self.root()
        try:
            with con.cursor() as cur:
                cur.execute("DROP DATABASE IF EXISTS `%s`" % acc.db)
                cur.execute("DROP USER IF EXISTS '%s'@'localhost'" % acc.dbuser)
                cur.execute("CREATE DATABASE `%s` CHARACTER SET utf8 COLLATE utf8_unicode_ci" % acc.db)
                cur.execute("CREATE USER '%s'@'localhost' IDENTIFIED BY '%s' WITH MAX_USER_CONNECTIONS 8 "
                            "MAX_STATEMENT_TIME 10" % (acc.dbuser, acc.dbpass))
                cur.execute("GRANT SELECT,INSERT,UPDATE,DELETE,CREATE,DROP,ALTER,INDEX ON `%s`.* TO '%s'@'localhost'"
                            % (acc.db, acc.dbuser))
                cur.execute("CREATE TABLE `%s`.files (`id` bigint(20) unsigned NOT NULL auto_increment,"
                            "`stamp` TIMESTAMP NOT NULL DEFAULT '0000-00-00 00:00:00',"
                            "`name` VARCHAR(100) NOT NULL DEFAULT '',`prgid` bigint(20) NOT NULL DEFAULT '0',"
                            "`size` bigint(20) NOT NULL DEFAULT '0',`tmpname` VARCHAR(40) NOT NULL DEFAULT '',"
                            "PRIMARY KEY (`id`)) CHARACTER SET utf8 COLLATE utf8_unicode_ci" % acc.db)
        finally:
            con.close()
        with self.lock:
            self.accounts[aid] = acc
        return acc

    def update_account(self, acc, values):
        for key, value in values.items():
            if key in ("account", "name"):
                continue
            if key == "password":
                acc.pwhash = hashlib.md5(value.encode("cp1252")).hexdigest()
            elif value == "":
                acc.fields.pop(key, None)
            else:
                acc.fields[key] = value

    def drop(self, prefix):
        # Only the accounts whose names begin with prefix: the test programs
        # share the server, each with names of its own.
        with self.lock:
            accounts = [a for a in self.accounts.values() if a.name.lower().startswith(prefix.lower())]
            for acc in accounts:
                del self.accounts[acc.id]
            gone = {acc.id for acc in accounts}
            self.log = [e for e in self.log if e[0] not in gone]
        con = self.root()
        try:
            with con.cursor() as cur:
                for acc in accounts:
                    with acc.lock:
                        for c in acc.pool:
                            try:
                                c.close()
                            except Exception:
                                pass
                        acc.pool = []
                    cur.execute("DROP DATABASE IF EXISTS `%s`" % acc.db)
                    cur.execute("DROP USER IF EXISTS '%s'@'localhost'" % acc.dbuser)
        finally:
            con.close()

    def find(self, text):
        with self.lock:
            try:
                return self.accounts.get(int(text))
            except ValueError:
                for a in self.accounts.values():
                    if a.name == text:
                        return a
        return None

    def by_name(self, name):
        with self.lock:
            for a in self.accounts.values():
                if a.name.lower() == name.lower():
                    return a
        return None

    def connect(self, acc):
        with acc.lock:
            if acc.pool:
                return acc.pool.pop()
        con = pymysql.connect(unix_socket=self.socket_path, user=acc.dbuser, password=acc.dbpass, database=acc.db,
                              charset="utf8", autocommit=False,
                              client_flag=pymysql.constants.CLIENT.FOUND_ROWS)
        with con.cursor() as cur:
            cur.execute("SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION'")
            cur.execute("SELECT @@SESSION.sql_mode")
            mode = cur.fetchone()[0] or ""
        if "NO_BACKSLASH_ESCAPES" in mode.upper():
            con.close()
            raise SqlRefused("unsafe sql_mode")
        return con

    def release(self, acc, con):
        with acc.lock:
            if len(acc.pool) < 2:
                acc.pool.append(con)
                return
        con.close()

    def take_fault(self, acc, cmd):
        with acc.lock:
            for f in acc.faults:
                if f["cmd"] and f["cmd"] != cmd:
                    continue
                if f["count"] == 0:
                    continue
                if f.get("after", 0) > 0:
                    f["after"] -= 1
                    continue
                if f["count"] > 0:
                    f["count"] -= 1
                return dict(f)
        return None


# ---------------------------------------------------------------- protocol


# One escaping pass per row: the values joined by a zero byte, which comes
# out as the tab between them (a value holding a zero byte goes one by one).
_ESCAPED_ROW = list(_ESCAPED)
_ESCAPED_ROW[0] = b"\t"


def _raw(v):
    v = fmt(v)
    return v if isinstance(v, bytes) else v.encode("cp1252", "replace")


def reply_rows(names, rows):
    lines = ["names==" + ",".join(names)]
    for row in rows:
        raw = b"\x00".join(_raw(v) for v in row)
        if raw.count(b"\x00") == len(row) - 1:
            text = _NEEDS_ESCAPE.sub(lambda m: _ESCAPED_ROW[m.group(0)[0]], raw).decode("ascii")
            lines.append("data==" + text.replace("=", "&#61;"))
        else:
            lines.append("data==" + "\t".join(encode_value(fmt(v)) for v in row))
    return lines


def fmt(v):
    if v is None:
        return ""
    if isinstance(v, (bytes, bytearray)):
        return bytes(v)
    if hasattr(v, "strftime"):
        try:
            return v.strftime("%Y-%m-%d %H:%M:%S") if hasattr(v, "hour") else v.strftime("%Y-%m-%d")
        except ValueError:
            return "0000-00-00 00:00:00" if hasattr(v, "hour") else "0000-00-00"
    return str(v)


def table_of(statement):
    m = re.search(r"\b(?:INTO|UPDATE|FROM|TABLE(?:\s+IF\s+(?:NOT\s+)?EXISTS)?)\s+`?([A-Za-z_][A-Za-z0-9_]*)`?",
                  statement, re.I)
    return m.group(1) if m else None


class Request:
    def __init__(self, store, acc, fields, sqls):
        self.store = store
        self.acc = acc
        self.fields = fields
        self.sqls = sqls


# A single-row INSERT as the client writes it: the head up to VALUES and
# the one row's tuple.
_PLAIN_INSERT = re.compile(r"\s*(INSERT\s+INTO\s+\S+\s*\([^)]*\)\s*VALUES)\s*(\(.*\))\s*$", re.I | re.S)


def insert_run(entries, i):
    """The run of plain INSERTs with the same head from entries[i]:
    (end, head, tuples); end is i when entries[i] is none."""
    head = None
    tuples = []
    j = i
    while j < len(entries):
        entry = entries[j]
        if isinstance(entry, SqlRefused) or len(entry) != 1 or entry[0][0] != "plain":
            break
        m = _PLAIN_INSERT.match(entry[0][1])
        if not m or (head is not None and m.group(1) != head):
            break
        head = m.group(1)
        tuples.append(m.group(2))
        j += 1
    return j, head, tuples


def run_statements(store, acc, cmd, sqls):
    """Returns (result number, lines, errormsg). The rows of an insert
    request go in as one statement per run of rows into the same columns;
    when that fails, one by one, so that only the failing rows get no id."""
    lines = []
    con = store.connect(acc)
    keep = True
    errors = []
    insert_rows = []
    update_rows = []

    def run_one(cur, kind, text, insert):
        try:
            cur.execute("SAVEPOINT s")
            if kind == "keyinsert":
                cur.execute(text)
                found = cur.fetchone()
                if found:
                    insert_rows.append((found[0], fmt(found[1])))
                    return
                text = insert
            if cmd == "insert" and re.match(r"\s*INSERT\b", text, re.I):
                cur.execute(text + " RETURNING id,stamp")
                row = cur.fetchone()
                insert_rows.append((row[0], fmt(row[1])) if row else (0, ""))
                mark_change(store, acc, table_of(text))
            elif re.match(r"\s*UPDATE\b", text, re.I):
                count = cur.execute(text)
                table = table_of(text)
                mark_change(store, acc, table)
                stamp = ""
                m = re.search(r"\bWHERE\s+id\s*=\s*'?(\d+)'?", text, re.I)
                if m and table:
                    cur.execute("SELECT stamp FROM `%s` WHERE id=%s" % (table, m.group(1)))
                    got = cur.fetchone()
                    stamp = fmt(got[0]) if got else ""
                update_rows.append((count, stamp))
            else:
                cur.execute(text)
                if cur.description:
                    names = [d[0] for d in cur.description]
                    rows = cur.fetchall()
                    if cmd == "getids":
                        lines.append("ids==" + ",".join(str(r[0]) for r in rows))
                    else:
                        lines.extend(reply_rows(names, rows))
                elif not re.match(r"\s*SELECT\b", text, re.I):
                    mark_change(store, acc, table_of(text))
        except pymysql.MySQLError as e:
            cur.execute("ROLLBACK TO SAVEPOINT s")
            errors.append("%s" % (e.args[1] if len(e.args) > 1 else e))
            if cmd == "insert":
                insert_rows.append((0, ""))
            else:
                raise

    def run_batch(cur, head, tuples):
        try:
            cur.execute("SAVEPOINT s")
            cur.execute(head + " " + ",".join(tuples) + " RETURNING id,stamp")
            rows = cur.fetchall()
        except pymysql.MySQLError:
            cur.execute("ROLLBACK TO SAVEPOINT s")
            return False
        if len(rows) != len(tuples):
            cur.execute("ROLLBACK TO SAVEPOINT s")
            return False
        insert_rows.extend((r[0], fmt(r[1])) for r in rows)
        mark_change(store, acc, table_of(head))
        return True

    try:
        with con.cursor() as cur:
            acc.set_clock(cur)
            if cmd == "insert":
                entries = []
                for sql in sqls:
                    try:
                        entries.append(translate_sql(sql))
                    except SqlRefused as e:
                        entries.append(e)
                i = 0
                while i < len(entries):
                    end, head, tuples = insert_run(entries, i)
                    if end - i > 1 and run_batch(cur, head, tuples):
                        i = end
                        continue
                    for entry in entries[i:max(end, i + 1)]:
                        if isinstance(entry, SqlRefused):
                            errors.append(str(entry))
                            insert_rows.append((0, ""))
                            continue
                        for kind, text, insert in entry:
                            run_one(cur, kind, text, insert)
                    i = max(end, i + 1)
            else:
                for sql in sqls:
                    try:
                        statements = translate_sql(sql)
                    except SqlRefused as e:
                        errors.append(str(e))
                        break
                    for kind, text, insert in statements:
                        run_one(cur, kind, text, insert)
            if insert_rows:
                lines.extend(reply_rows(["id", "stamp"], insert_rows))
            if update_rows:
                lines.extend(reply_rows(["count", "stamp"], update_rows))
        if errors and cmd != "insert":
            con.rollback()
            return 501, [], "; ".join(errors)
        con.commit()
        return (501 if errors else 1), lines, "; ".join(errors)
    except pymysql.MySQLError as e:
        try:
            con.rollback()
        except Exception:
            keep = False
        return 501, [], "%s" % (e.args[1] if len(e.args) > 1 else e)
    finally:
        if keep:
            store.release(acc, con)
        else:
            con.close()


def other_computer_sql(store, acc, statement):
    con = store.connect(acc)
    try:
        with con.cursor() as cur:
            acc.set_clock(cur)
            cur.execute(statement)
            mark_change(store, acc, table_of(statement))
        con.commit()
    finally:
        store.release(acc, con)


def mark_change(store, acc, table):
    if table:
        acc.changes[table.lower()] = acc.now_text()


def get_status(store, acc):
    con = store.connect(acc)
    try:
        with con.cursor() as cur:
            cur.execute("SELECT table_name, data_length + index_length FROM information_schema.tables "
                        "WHERE table_schema = DATABASE() ORDER BY table_name")
            tables = cur.fetchall()
            rows = []
            for name, size in tables:
                cur.execute("DESCRIBE `%s`" % name)
                desc_rows = cur.fetchall()
                cols = [d[0] for d in desc_rows]
                desc = ";".join(",".join("%s:%s" % (k, fmt(v)) for k, v in
                                         zip(("Field", "Type", "Null", "Key", "Default", "Extra"), d))
                                for d in desc_rows)
                has_id = "id" in cols
                has_stamp = "stamp" in cols
                cur.execute("SELECT COUNT(*)%s%s FROM `%s`" % (
                    ", COUNT(id), SUM(id)" if has_id else "", ", MAX(stamp)" if has_stamp else "", name))
                got = cur.fetchone()
                count = got[0]
                countids = got[1] if has_id else ""
                sumids = got[2] if has_id else ""
                maxstamp = got[-1] if has_stamp else ""
                rows.append((size or 0, count, name, acc.changes.get(name.lower(), ""), fmt(maxstamp),
                             fmt(countids), fmt(sumids if sumids is not None else 0), desc))
        con.commit()
        return 1, reply_rows(["size", "rows", "name", "time", "maxstamp", "countids", "sumids", "desc"], rows)
    finally:
        store.release(acc, con)


def db_full(store, acc):
    """The database quota ("maxdb" kilobytes) over the tables' sizes."""
    limit = int(acc.fields.get("maxdb", "0") or 0) * 1024
    if limit <= 0:
        return False
    con = store.connect(acc)
    try:
        with con.cursor() as cur:
            cur.execute("SELECT COALESCE(SUM(data_length + index_length), 0) FROM information_schema.tables "
                        "WHERE table_schema = DATABASE() AND table_name <> 'files'")
            used = int(cur.fetchone()[0] or 0)
        con.commit()
    finally:
        store.release(acc, con)
    return used > limit


FILE_NAME = re.compile(r"^[^\\/:*?\"<>|\x00-\x1f]{1,100}$")


def account_dir(store, acc):
    path = os.path.join(store.files_dir, "acc%d" % acc.id)
    os.makedirs(path, exist_ok=True)
    return path


def file_command(store, acc, cmd, fields):
    """upload, download, remove: (result number, lines, errormsg)."""
    name = decode_value(fields.get("filename", "").encode("latin-1"))
    try:
        prgid = int(fields.get("prgid", "0"))
    except ValueError:
        return 506, [], "prgid"
    if not (name == "*" and cmd == "remove") and (not FILE_NAME.match(name) or name in (".", "..")):
        return 507 if cmd == "download" else 505, [], "file name"
    folder = account_dir(store, acc)
    con = store.connect(acc)
    try:
        with con.cursor() as cur:
            acc.set_clock(cur)
            if cmd == "upload":
                data = base64.b64decode(fields.get("filedata", "").encode("latin-1"), validate=False)
                try:
                    named = int(fields.get("filesize", "-1"))
                except ValueError:
                    named = -1
                if named != len(data) or not data:
                    con.rollback()
                    return 505, [], "size"
                cur.execute("SELECT id, size, tmpname FROM files WHERE name=%s AND prgid=%s", (name, prgid))
                old = cur.fetchone()
                cur.execute("SELECT COALESCE(SUM(size), 0), COUNT(id) FROM files")
                used, count = cur.fetchone()
                used = int(used) - (int(old[1]) if old else 0)
                limit = int(acc.fields.get("maxfiles", "0") or 0) * 1024
                most = int(acc.fields.get("maxcount", "0") or 0)
                if not old and most > 0 and count >= most:
                    con.rollback()
                    return 511, [], "too many files"
                if limit > 0 and used + len(data) > limit:
                    con.rollback()
                    return 509, [], "storage full"
                tmpname = secrets.token_hex(16)
                with open(os.path.join(folder, tmpname), "wb") as f:
                    f.write(data)
                if old:
                    cur.execute("UPDATE files SET size=%s, tmpname=%s, stamp=now() WHERE id=%s",
                                (len(data), tmpname, old[0]))
                    try:
                        os.remove(os.path.join(folder, old[2]))
                    except OSError:
                        pass
                else:
                    cur.execute("INSERT INTO files (name, prgid, size, tmpname, stamp) VALUES (%s,%s,%s,%s,now())",
                                (name, prgid, len(data), tmpname))
                cur.execute("SELECT stamp FROM files WHERE name=%s AND prgid=%s", (name, prgid))
                stamp = fmt(cur.fetchone()[0])
                con.commit()
                mark_change(store, acc, "files")
                return 1, reply_rows(["stamp", "size"], [(stamp, len(data) - (int(old[1]) if old else 0))]), ""
            if cmd == "download":
                cur.execute("SELECT size, tmpname, stamp FROM files WHERE name=%s AND prgid=%s", (name, prgid))
                got = cur.fetchone()
                con.commit()
                if not got:
                    return 507, [], "no such file"
                with open(os.path.join(folder, got[1]), "rb") as f:
                    data = f.read()
                size = str(len(data))
                fault = store.take_fault(acc, "filesize")
                if fault:
                    size = fault["value"]
                encoded = base64.encodebytes(data).decode("ascii").replace("\n", "\r\n").rstrip("\r\n")
                lines = reply_rows(["filename", "filesize", "stamp"], [(name, size, fmt(got[2]))])
                lines.append("filedata==" + encoded)
                return 1, lines, ""
            if name == "*":
                cur.execute("SELECT id, size, tmpname FROM files WHERE prgid=%s", (prgid,))
            else:
                cur.execute("SELECT id, size, tmpname FROM files WHERE name=%s AND prgid=%s", (name, prgid))
            rows = cur.fetchall()
            total = 0
            for fid, size, tmpname in rows:
                cur.execute("DELETE FROM files WHERE id=%s", (fid,))
                total += int(size)
                try:
                    os.remove(os.path.join(folder, tmpname))
                except OSError:
                    pass
            con.commit()
            if rows:
                mark_change(store, acc, "files")
            return 1, reply_rows(["size"], [(total,)]), ""
    except Exception:
        con.rollback()
        raise
    finally:
        store.release(acc, con)


def parse_body(raw):
    """Framed or bare body -> (fields, sql list, error)."""
    if raw.startswith(b"count=="):
        if len(raw) < 18 or raw[17:18] != b"\n" or not raw[7:17].isdigit():
            return None, None, "bad frame"
        if int(raw[7:17]) != len(raw):
            return None, None, "bad length"
        raw = raw[18:]
    text = raw.decode("latin-1")
    fields = {}
    sqls = []
    filedata = text.find("filedata==")
    if filedata >= 0:
        fields["filedata"] = text[filedata + 10:]
        text = text[:filedata]
    for line in text.split("\n"):
        if "==" not in line:
            continue
        key, value = line.split("==", 1)
        if key == "sql":
            sqls.append(value)
        else:
            fields[key] = value
    return fields, sqls, None


# ---------------------------------------------------------------- HTTP


class StoreHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "TestStore/1"

    def setup(self):
        super().setup()
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def log_message(self, format, *args):
        pass

    def send_text(self, status, text, cut=False):
        body = text.encode("latin-1", "replace")
        head = ("HTTP/1.1 %d %s\r\nContent-Type: text/html\r\nContent-Length: %d\r\n\r\n"
                % (status, "OK" if status < 400 else "Error", len(body))).encode("ascii")
        if cut:
            self.wfile.write(head + body[:len(body) // 2])
            self.wfile.flush()
            self.close_now()
            return
        self.wfile.write(head + body)
        self.wfile.flush()

    def close_now(self):
        self.close_connection = True
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def do_GET(self):
        updateserver.do_GET(self)

    def do_POST(self):
        store = self.server.store
        length = int(self.headers.get("Content-Length") or 0)
        if length < 0 or length > MAX_BODY:
            self.send_text(413, "too big")
            return
        raw = self.rfile.read(length)
        path = self.path.split("?", 1)[0]
        m = re.fullmatch(r"/sqlphp/a(\d+)/sqlphp\.php", path)
        scoped = store.find(m.group(1)) if m else None
        fields, sqls, error = parse_body(raw)
        cmd = (fields or {}).get("cmd", "")
        login = path == "/sqlphp/sqlphplogin.php"
        acc = scoped
        if login and fields:
            acc = store.by_name(decode_value(fields.get("user", "").encode("latin-1")))
        with store.lock:
            store.log.append((acc.id if acc else 0, path, raw, updateserver.request_head(self)))
        fault = store.take_fault(acc, cmd) if acc else None
        if fault:
            if fault["kind"] == "delay":
                time.sleep(min(int(fault["value"] or 0), MAX_DELAY_MS) / 1000.0)
            elif fault["kind"] == "change":
                # "time;statement;time": another computer's change while
                # this request arrives, then the clock it is served at.
                first, statement, then = fault["value"].split(";", 2)
                acc.pinned = first
                other_computer_sql(store, acc, statement)
                acc.pinned = then
            elif fault["kind"] == "drop_before":
                self.close_now()
                return
            elif fault["kind"] == "http":
                self.send_text(int(fault["value"] or 500), "<html><body>Fehler %s</body></html>" % fault["value"])
                return
            elif fault["kind"] == "result":
                self.send_text(200, "result==%s\nerrormsg==fault %s" % (fault["value"], fault["value"]))
                return
        if error:
            self.send_text(400, error)
            return
        if cmd == "ping":
            reply = "result==1"
        elif login:
            reply = self.login(store, acc, fields)
        elif not path.startswith("/sqlphp/"):
            self.send_text(404, "<html>404</html>")
            return
        else:
            reply = self.data(store, scoped, fields, sqls, cmd)
        if fault and fault["kind"] == "drop_after":
            self.close_now()
            return
        self.send_text(200, reply, cut=bool(fault and fault["kind"] == "cut"))

    def login(self, store, acc, fields):
        now = "now==" + store.now_text(acc)
        if not acc:
            return "result==502\n" + now
        if decode_value(fields.get("pw", "").encode("latin-1")) != acc.pwhash:
            return "result==503\n" + now
        item = dict(acc.fields)
        item["id"] = str(acc.id)
        port = store.ports["port"]
        cert = acc.fields.get("cert")
        if cert == "wronghost":
            port = store.ports["wronghost_port"]
        elif cert == "untrusted":
            port = store.ports["untrusted_port"]
        elif cert == "refused":
            port = store.ports["refused_port"]
        item.pop("cert", None)
        item["dburl"] = "https://127.0.0.1:%d/sqlphp/a%d/sqlphp.php" % (port, acc.id)
        text = "\t".join("%s:=%s" % (k, encode_value(v)) for k, v in sorted(item.items()))
        return "result==1\nitem==" + text + "\n" + now

    def data(self, store, acc, fields, sqls, cmd):
        now = "now==" + store.now_text(acc)
        if not acc or fields.get("user") != str(acc.id) or fields.get("pw") != acc.pwhash:
            return "result==503\n" + now
        if acc.fields.get("sperren") == "1":
            return "result==504\nerrormsg==gesperrt\n" + now
        try:
            if cmd in ("query", "insert", "update", "getids"):
                if not sqls:
                    return "result==501\nerrormsg==no sql\n" + now
                if cmd == "insert" and db_full(store, acc):
                    return "result==509\nerrormsg==quota\n" + now
                code, lines, err = run_statements(store, acc, cmd, sqls)
            elif cmd in ("upload", "download", "remove"):
                code, lines, err = file_command(store, acc, cmd, fields)
            elif cmd == "getstatus":
                code, lines = get_status(store, acc)
                err = ""
            else:
                return "result==506\n" + now
        except SqlRefused as e:
            code, lines, err = 501, [], str(e)
        except pymysql.MySQLError as e:
            code, lines, err = 504, [], "database: %s" % (e.args[1] if len(e.args) > 1 else e)
        out = ["result==%d" % code] + lines
        if err:
            out.append("errormsg==" + err.replace("\n", " "))
        out.append(now)
        filedata = None
        if out and lines and lines[-1].startswith("filedata=="):
            filedata = lines[-1]
            out.remove(filedata)
            out.append(filedata)
        return "\n".join(out)


class ControlHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def setup(self):
        super().setup()
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def log_message(self, format, *args):
        pass

    def reply(self, pairs):
        body = "\n".join("%s==%s" % (k, ctl_escape(v)) for k, v in pairs).encode("latin-1", "replace")
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        store = self.server.store
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(min(max(length, 0), MAX_BODY)).decode("latin-1")
        values = {}
        for line in raw.split("\n"):
            if "==" in line:
                k, v = line.split("==", 1)
                values[k] = ctl_unescape(v)
        verb = self.path.strip("/")
        try:
            self.reply([("ok", "1")] + self.handle_verb(store, verb, values))
        except Exception as e:  # the test sees the reason
            self.reply([("ok", "0"), ("error", "%s: %s" % (type(e).__name__, e))])

    def account(self, store, values):
        acc = store.find(values.get("account", ""))
        if not acc:
            raise ValueError("no such account")
        return acc

    def handle_verb(self, store, verb, values):
        update = updateserver.handle_verb(store, verb, values)
        if update is not None:
            return update
        if verb == "reset":
            if not values.get("prefix"):
                raise ValueError("prefix missing")
            store.drop(values["prefix"])
            return []
        if verb == "create":
            acc = store.create_account(values)
            return [("id", acc.id)]
        if verb == "update":
            store.update_account(self.account(store, values), values)
            return []
        if verb == "sql":
            acc = self.account(store, values)
            con = store.connect(acc)
            try:
                with con.cursor() as cur:
                    acc.set_clock(cur)
                    count = cur.execute(values.get("sql", ""))
                    out = [("count", count)]
                    if cur.description:
                        for row in cur.fetchall():
                            out.append(("row", "\t".join(fmt(v) if not isinstance(fmt(v), bytes)
                                                         else fmt(v).decode("cp1252", "replace") for v in row)))
                    else:
                        mark_change(store, acc, table_of(values.get("sql", "")))
                con.commit()
            finally:
                store.release(acc, con)
            return out
        if verb == "clock":
            acc = self.account(store, values)
            acc.pinned = values.get("time") or None
            return []
        if verb == "fault":
            acc = self.account(store, values)
            with acc.lock:
                if values.get("kind", "") == "":
                    acc.faults = []
                else:
                    acc.faults.append({"kind": values["kind"], "count": int(values.get("count", "1")),
                                       "cmd": values.get("cmd", ""), "value": values.get("value", ""),
                                       "after": int(values.get("after", "0"))})
            return []
        if verb == "log":
            want = values.get("account", "")
            with store.lock:
                entries = [e for e in store.log if not want or str(e[0]) == want]
            out = []
            for e in entries:
                out += [("body", e[2].decode("latin-1")), ("head", e[3])]
            return out
        if verb == "clearlog":
            with store.lock:
                store.log.clear()
            return []
        raise ValueError("unknown verb " + verb)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = False
    request_queue_size = 32


def tls_server(store, cert, key):
    srv = Server(("127.0.0.1", 0), StoreHandler)
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.minimum_version = ssl.TLSVersion.TLSv1_2
    ctx.load_cert_chain(cert, key)
    srv.socket = ctx.wrap_socket(srv.socket, server_side=True)
    srv.store = store
    return srv


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--socket", required=True)
    ap.add_argument("--certs", required=True)
    ap.add_argument("--state", required=True)
    args = ap.parse_args()
    store = Store(args.socket)
    store.files_dir = os.path.join(os.path.dirname(os.path.abspath(args.state)), "files")
    os.makedirs(store.files_dir, exist_ok=True)
    c = args.certs
    servers = {
        "port": tls_server(store, c + "/server.crt", c + "/server.key"),
        "wronghost_port": tls_server(store, c + "/other.crt", c + "/other.key"),
        "untrusted_port": tls_server(store, c + "/rogue-server.crt", c + "/rogue-server.key"),
    }
    control = Server(("127.0.0.1", 0), ControlHandler)
    control.store = store
    servers["control_port"] = control
    updateserver.add_servers(store, servers, Server, StoreHandler, args.state)
    for name, srv in servers.items():
        store.ports[name] = srv.server_address[1]
        threading.Thread(target=srv.serve_forever, daemon=True).start()
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    store.ports["refused_port"] = probe.getsockname()[1]
    probe.close()
    tmp = args.state + ".tmp"
    with open(tmp, "w") as f:
        f.write("pid=%d\n" % os.getpid())
        for name, port in store.ports.items():
            f.write("%s=%d\n" % (name, port))
        f.write("ca=%s/ca.crt\n" % c)
    os.replace(tmp, args.state)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())

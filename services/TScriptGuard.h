#pragma once
// User scripts see the services object, but must not read the database key,
// the login or the company connection through it. The script host opens a
// TScriptEvalScope around every read of a services property made by a user
// script; while one is open those getters give neutral values. The
// services object's own operations, even when a script calls them, keep
// using the real values inside.

class TScriptContext {
public:
    static bool active();
};

class TScriptEvalScope {
public:
    TScriptEvalScope();
    ~TScriptEvalScope();
    TScriptEvalScope(const TScriptEvalScope&) = delete;
    TScriptEvalScope& operator=(const TScriptEvalScope&) = delete;
};

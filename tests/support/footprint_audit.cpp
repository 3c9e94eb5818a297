#include "support/footprint_audit.h"

#include <unordered_set>

#include "binding/corvid/generic_class.h"
#include "engine/lua/lua.h"

namespace brio::test {

namespace {

/// Walks every value reachable from the one at the top of L's stack (popped), once each.
class Walk {
public:
    explicit Walk(lua_State* L) : m_L(L) {}

    void Value() {
        lua_State* L = m_L;
        const int type = lua_type(L, -1);
        const void* key = lua_topointer(L, -1);
        if (!key ||
            (type != LUA_TTABLE && type != LUA_TFUNCTION && type != LUA_TUSERDATA && type != LUA_TTHREAD) ||
            !m_Seen.insert(key).second) {
            lua_pop(L, 1);
            return;
        }
        lua_checkstack(L, 8);
        if (type == LUA_TUSERDATA) Record();
        if (type == LUA_TTABLE) {
            lua_pushnil(L);
            while (lua_next(L, -2) != 0) {
                lua_pushvalue(L, -2);
                Value();  // the key
                Value();  // the value
            }
        }
        if (type == LUA_TFUNCTION) {
            for (int n = 1; lua_getupvalue(L, -1, n); ++n) Value();
        }
        if (type == LUA_TTHREAD) Thread(lua_tothread(L, -1));
        if (lua_getmetatable(L, -1)) Value();
        if (type != LUA_TTABLE) {
            lua_getfenv(L, -1);
            Value();
        }
        lua_pop(L, 1);
    }

    std::size_t live = 0;

private:
    void Record() {
        auto* record = corvid::impl::ToRecord(m_L, -1);
        if (!record) return;
        if (record->object && record->owned)
            live += record->cls->FootprintOf(record->object);
        else if (!record->object)
            live += record->charged;  // released elsewhere, counted until collected
    }
    void Thread(lua_State* co) {
        if (co == m_L) return;
        lua_checkstack(co, 4);
        for (int i = 1; i <= lua_gettop(co); ++i) {
            lua_pushvalue(co, i);
            lua_xmove(co, m_L, 1);
            Value();
        }
        lua_Debug ar;
        for (int level = 0; lua_getstack(co, level, &ar); ++level) {
            if (lua_getinfo(co, "f", &ar)) {
                lua_xmove(co, m_L, 1);
                Value();
            }
            for (int n = 1; lua_getlocal(co, &ar, n); ++n) {
                lua_xmove(co, m_L, 1);
                Value();
            }
        }
    }

    lua_State* m_L;
    std::unordered_set<const void*> m_Seen;
};

}  // namespace

FootprintAudit AuditFootprints(lua::CLua& lua) {
    lua_State* L = lua.GetLuaState();
    lua_gc(L, LUA_GCCOLLECT, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    Walk walk(L);
    const int top = lua_gettop(L);
    for (int i = 1; i <= top; ++i) {
        lua_pushvalue(L, i);
        walk.Value();
    }
    lua_pushvalue(L, LUA_REGISTRYINDEX);
    walk.Value();
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    walk.Value();
    FootprintAudit audit;
    audit.live = walk.live;
    audit.givenUp = lua.GetGivenUpMemory();
    audit.counted = lua.GetObjectMemoryCount();
    return audit;
}

}  // namespace brio::test

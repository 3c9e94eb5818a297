// How the work of a bound call is held, stated once where the call is registered, with its reason.
// Walks over what a state offers read it (a level state's reach is made from it); no call reads it.
#pragma once

namespace corvid {

enum class CallWork : unsigned char {
    None,     ///< not stated: no calls (classes, namespaces, constants), or a call no level reaches
    Bounded,  ///< bounded whatever its arguments, for the reason stated
    Priced,   ///< priced by its arguments before it runs, refused past a resume's budget
};

/// What a registration states of its calls' work.
struct WorkDeclaration {
    CallWork kind = CallWork::None;
    const char* reason = nullptr;
};

/// Base of the registration records of calls: an overload, a constructor, a property, a function.
class WorkDeclared {
public:
    const WorkDeclaration& GetWork() const { return m_Work; }
    void DeclareWork(CallWork kind, const char* reason) { m_Work = {kind, reason}; }

private:
    WorkDeclaration m_Work;
};

}  // namespace corvid

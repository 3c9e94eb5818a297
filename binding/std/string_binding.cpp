#include "binding/std/string_binding.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "binding/corvid/corvid.h"
#include "binding/std/container_binding.h"

namespace corvid::impl {

namespace {

enum FindKind { Find, RFind, FindFirstOf, FindLastOf, FindFirstNotOf, FindLastNotOf };

/// The most work one search from a script may do, in steps of comparing a short run of characters:
/// past it the search is refused (length_error) before it starts.
constexpr unsigned long long MaxSearchSteps = 1ull << 22;
/// Characters compared in one step.
constexpr unsigned long long CharactersPerStep = 16;

/// The script forms of the operations of S. Texts are null-safe (a null text is the empty text), a
/// text's count never reaches past its end and a count of repeated characters or of a new size is
/// bounded by ScriptCount.
template <class S>
struct StringMembers {
    using Ch = typename S::value_type;
    using Text = const Ch*;
    using Size = typename S::size_type;
    using Traits = typename S::traits_type;
    using P = ContainerIterators<S>;
    using It = typename P::Iterator;
    using ConstIt = typename P::ConstIterator;
    using RevIt = typename P::ReverseIterator;
    using ConstRevIt = typename P::ConstReverseIterator;

    /// The limit of max_size as scripts see it.
    static constexpr Size ScriptMaxSize = sizeof(Ch) == 1 ? 4294967294u : 2147483646u;

    static Text NonNull(Text text) {
        static const Ch empty[1] = {};
        return text ? text : empty;
    }
    static Size Pos(unsigned position) { return position == ScriptNpos ? S::npos : position; }
    static unsigned Out(Size result) {
        return result == S::npos ? ScriptNpos : static_cast<unsigned>(result);
    }
    /// count characters of text, at most all of it.
    static Size Prefix(Text text, unsigned count) {
        return std::min(Traits::length(NonNull(text)), Pos(count));
    }
    static Size Index(const S& s, const Ch* p) { return P::Index(s, p); }

    // Constructors
    static S* FromText(Text text) { return new S(NonNull(text)); }
    static S* FromTextCount(Text text, unsigned count) { return new S(NonNull(text), Prefix(text, count)); }
    static S* FromTail(const S& s, unsigned position) { return new S(s, Pos(position)); }
    static S* FromPart(const S& s, unsigned position, unsigned count) {
        return new S(s, Pos(position), Pos(count));
    }
    static S* FromRepeat(unsigned count, Ch c) { return new S(ScriptCount(count), c); }

    // append / assign
    static S& AppendText(S& s, Text text) { return s.append(NonNull(text)); }
    static S& AppendTextCount(S& s, Text text, unsigned count) {
        return s.append(NonNull(text), Prefix(text, count));
    }
    static S& AppendPart(S& s, const S& other, unsigned position, unsigned count) {
        return s.append(other, Pos(position), Pos(count));
    }
    static S& AppendString(S& s, const S& other) { return s.append(other); }
    static S& AppendRepeat(S& s, unsigned count, Ch c) { return s.append(ScriptCount(count), c); }
    /// A copy of a range (which may lie inside the string it is given to).
    template <class X>
    static S Range(const X& first, const X& last) {
        const auto range = container_detail::RangeOf(first, last);
        return S(range.first, range.second);
    }
    template <class X>
    static void AppendRange(S& s, const X& first, const X& last) {
        s.append(Range(first, last));
    }
    static S& AssignText(S& s, Text text) { return s.assign(NonNull(text)); }
    static S& AssignTextCount(S& s, Text text, unsigned count) {
        return s.assign(NonNull(text), Prefix(text, count));
    }
    static S& AssignPart(S& s, const S& other, unsigned position, unsigned count) {
        return s.assign(other, Pos(position), Pos(count));
    }
    static S& AssignString(S& s, const S& other) { return s.assign(other); }
    static S& AssignRepeat(S& s, unsigned count, Ch c) { return s.assign(ScriptCount(count), c); }
    template <class X>
    static void AssignRange(S& s, const X& first, const X& last) {
        s.assign(Range(first, last));
    }

    // Access and sizes
    static Ch At(S& s, unsigned position) { return s.at(Pos(position)); }
    static Ch ConstAt(const S& s, unsigned position) { return s.at(Pos(position)); }
    static Text CStr(const S& s) { return s.c_str(); }
    static unsigned Capacity(const S& s) { return Out(s.capacity()); }
    static unsigned Length(const S& s) { return Out(s.length()); }
    static unsigned MaxSize(const S& s) {
        return static_cast<unsigned>(std::min(s.max_size(), ScriptMaxSize));
    }

    // compare
    static int Compare(const S& s, const S& other) { return s.compare(other); }
    static int ComparePart(const S& s, unsigned position, unsigned count, const S& other) {
        return s.compare(Pos(position), Pos(count), other);
    }
    static int CompareText(const S& s, Text text) { return s.compare(NonNull(text)); }
    static int ComparePartText(const S& s, unsigned position, unsigned count, Text text) {
        return s.compare(Pos(position), Pos(count), NonNull(text));
    }

    static S& ErasePart(S& s, unsigned position, unsigned count) {
        return s.erase(Pos(position), Pos(count));
    }

    // The find family
    /// Refuses a search whose work could pass MaxSearchSteps: every place it may try (from position
    /// on, or up to it searching backwards) compares up to the whole text, or tests the character
    /// against each of the text's.
    template <int K>
    static void BoundSearch(const S& s, Size position, Size count) {
        const bool backwards = K == RFind || K == FindLastOf || K == FindLastNotOf;
        const Size size = s.size();
        unsigned long long places =
            backwards ? std::min(position, size) + 1 : (position > size ? 0 : size - position + 1);
        if (K == Find || K == RFind)
            places = count > size ? 0 : std::min<unsigned long long>(places, size - count + 1);
        const unsigned long long perPlace = count / CharactersPerStep + 1;
        if (places > MaxSearchSteps / perPlace) throw std::length_error("search from a script too costly");
    }
    template <int K>
    static Size Search(const S& s, const Ch* text, Size position, Size count) {
        BoundSearch<K>(s, position, count);
        if constexpr (K == Find)
            return s.find(text, position, count);
        else if constexpr (K == RFind)
            return s.rfind(text, position, count);
        else if constexpr (K == FindFirstOf)
            return s.find_first_of(text, position, count);
        else if constexpr (K == FindLastOf)
            return s.find_last_of(text, position, count);
        else if constexpr (K == FindFirstNotOf)
            return s.find_first_not_of(text, position, count);
        else
            return s.find_last_not_of(text, position, count);
    }
    template <int K>
    static unsigned FindText(const S& s, Text text, unsigned position) {
        const Text t = NonNull(text);
        return Out(Search<K>(s, t, Pos(position), Traits::length(t)));
    }
    template <int K>
    static unsigned FindTextCount(const S& s, Text text, unsigned position, unsigned count) {
        return Out(Search<K>(s, NonNull(text), Pos(position), Prefix(text, count)));
    }
    template <int K>
    static unsigned FindString(const S& s, const S& other, unsigned position) {
        return Out(Search<K>(s, other.data(), Pos(position), other.size()));
    }
    static unsigned RFindChar(const S& s, Ch c, unsigned position) { return Out(s.rfind(c, Pos(position))); }

    // insert
    static S& InsertText(S& s, unsigned position, Text text) {
        return s.insert(Pos(position), NonNull(text));
    }
    static S& InsertTextCount(S& s, unsigned position, Text text, unsigned count) {
        return s.insert(Pos(position), NonNull(text), Prefix(text, count));
    }
    static S& InsertString(S& s, unsigned position, const S& other) { return s.insert(Pos(position), other); }
    static S& InsertPart(S& s, unsigned position, const S& other, unsigned from, unsigned count) {
        return s.insert(Pos(position), other, Pos(from), Pos(count));
    }
    static S& InsertRepeat(S& s, unsigned position, unsigned count, Ch c) {
        return s.insert(Pos(position), ScriptCount(count), c);
    }
    static void InsertAtRepeat(S& s, const It& at, unsigned count, const Ch& c) {
        s.insert(Index(s, at.it), ScriptCount(count), c);
    }
    static It InsertAtChar(S& s, const It& at, const Ch& c) {
        const Size index = Index(s, at.it);
        s.insert(index, 1, c);
        return It{s.data() + index, &s};
    }

    static void PushBack(S& s, Ch c) { s.push_back(c); }

    // replace
    static S& ReplaceText(S& s, unsigned position, unsigned count, Text text) {
        return s.replace(Pos(position), Pos(count), NonNull(text));
    }
    static S& ReplaceString(S& s, unsigned position, unsigned count, const S& other) {
        return s.replace(Pos(position), Pos(count), other);
    }
    static S& ReplaceTextCount(S& s, unsigned position, unsigned count, Text text, unsigned length) {
        return s.replace(Pos(position), Pos(count), NonNull(text), Prefix(text, length));
    }
    static S& ReplaceRepeat(S& s, unsigned position, unsigned count, unsigned repeat, Ch c) {
        return s.replace(Pos(position), Pos(count), ScriptCount(repeat), c);
    }

    static void Reserve(S& s, unsigned count) { s.reserve(ScriptCount(count)); }
    static void Resize(S& s, unsigned count, Ch c) { s.resize(ScriptCount(count), c); }
    static S Substr(S& s, unsigned position, unsigned count) { return s.substr(Pos(position), Pos(count)); }
};

template <int K, class S>
void DeclareFindFamily(CustomClass<S>& cls, const char* name) {
    using M = StringMembers<S>;
    cls.DeclareMethod(name, &M::template FindText<K>)
        .DeclareMethod(name, &M::template FindTextCount<K>)
        .DeclareMethod(name, &M::template FindString<K>);
}

}  // namespace

template <class S>
DeclaratedNamespace* DeclareStringClass(const char* name) {
    using M = StringMembers<S>;
    using Ch = typename M::Ch;
    using It = typename M::It;
    using ConstIt = typename M::ConstIt;
    using RevIt = typename M::RevIt;
    using ConstRevIt = typename M::ConstRevIt;

    CustomClass<S>* cls = DeclareContainerClass<S>(name);
    cls->template DeclareFactoryConstructor<&M::FromText>()
        .template DeclareFactoryConstructor<&M::FromTextCount>()
        .template DeclareFactoryConstructor<&M::FromTail>()
        .template DeclareFactoryConstructor<&M::FromPart>()
        .template DeclareFactoryConstructor<&M::FromRepeat>();

    cls->DeclareMethod("append", &M::AppendText)
        .DeclareMethod("append", &M::AppendTextCount)
        .DeclareMethod("append", &M::AppendPart)
        .DeclareMethod("append", &M::AppendString)
        .DeclareMethod("append", &M::AppendRepeat)
        .DeclareMethod("append", &M::template AppendRange<It>)
        .DeclareMethod("append", &M::template AppendRange<ConstIt>)
        .DeclareMethod("append", &M::template AppendRange<RevIt>)
        .DeclareMethod("append", &M::template AppendRange<ConstRevIt>)
        .DeclareMethod("assign", &M::AssignText)
        .DeclareMethod("assign", &M::AssignTextCount)
        .DeclareMethod("assign", &M::AssignPart)
        .DeclareMethod("assign", &M::AssignString)
        .DeclareMethod("assign", &M::AssignRepeat)
        .DeclareMethod("assign", &M::template AssignRange<It>)
        .DeclareMethod("assign", &M::template AssignRange<ConstIt>)
        .DeclareMethod("assign", &M::template AssignRange<RevIt>)
        .DeclareMethod("assign", &M::template AssignRange<ConstRevIt>)
        .DeclareMethod("at", &M::At)
        .DeclareMethod("at", &M::ConstAt)
        .DeclareMethod("c_str", &M::CStr)
        .DeclareMethod("capacity", &M::Capacity)
        .DeclareMethod("compare", &M::Compare)
        .DeclareMethod("compare", &M::ComparePart)
        .DeclareMethod("compare", &M::CompareText)
        .DeclareMethod("compare", &M::ComparePartText)
        .DeclareMethod("erase", &M::ErasePart);
    DeclareFindFamily<Find>(*cls, "find");
    DeclareFindFamily<FindFirstNotOf>(*cls, "find_first_not_of");
    DeclareFindFamily<FindFirstOf>(*cls, "find_first_of");
    DeclareFindFamily<FindLastNotOf>(*cls, "find_last_not_of");
    DeclareFindFamily<FindLastOf>(*cls, "find_last_of");
    cls->DeclareMethod("insert", &M::InsertText)
        .DeclareMethod("insert", &M::InsertTextCount)
        .DeclareMethod("insert", &M::InsertString)
        .DeclareMethod("insert", &M::InsertPart)
        .DeclareMethod("insert", &M::InsertRepeat)
        .DeclareMethod("insert", &M::InsertAtRepeat)
        .DeclareMethod("insert", &M::InsertAtChar)
        .DeclareMethod("length", &M::Length)
        .DeclareMethod("max_size", &M::MaxSize)
        .DeclareMethod("push_back", &M::PushBack)
        .DeclareMethod("replace", &M::ReplaceText)
        .DeclareMethod("replace", &M::ReplaceString)
        .DeclareMethod("replace", &M::ReplaceTextCount)
        .DeclareMethod("replace", &M::ReplaceRepeat)
        .DeclareMethod("reserve", &M::Reserve)
        .DeclareMethod("resize", &M::Resize)
        .DeclareMethod("rfind", &M::RFindChar);
    DeclareFindFamily<RFind>(*cls, "rfind");
    cls->DeclareMethod("substr", &M::Substr);

    cls->DeclareOperatorMethod(OpToString, &S::c_str);
    cls->template DeclareOperator<OpAdd, 1, 1, ConstSelfTypeTag>()
        .template DeclareOperator<OpEq, 1, 1, ConstSelfTypeTag>()
        .template DeclareOperator<OpEq, 1, 1, const Ch*>()
        .template DeclareOperator<OpEq, 1, 0, const Ch*>()
        .template DeclareOperator<OpConcat, 1, 1, const S>()
        .template DeclareOperator<OpConcat, 1, 1, const Ch*>()
        .template DeclareOperator<OpConcat, 1, 0, const Ch*>();
    cls->AddEnumConstant("npos", static_cast<double>(ScriptNpos));

    DeclaratedNamespace* iterators =
        corvid::Namespace(name)
            ->AddClass(DeclareRandomIteratorClass<It, true>("iterator"))
            ->AddClass(DeclareRandomIteratorClass<ConstIt, false>("const_iterator"))
            ->AddClass(DeclareRandomIteratorClass<RevIt, true>("reverse_iterator"))
            ->AddClass(DeclareRandomIteratorClass<ConstRevIt, false>("const_reverse_iterator"));
    return corvid::Namespace("")->AddClass(cls)->AddNamespace(iterators);
}

template DeclaratedNamespace* DeclareStringClass<std::string>(const char* name);
template DeclaratedNamespace* DeclareStringClass<std::wstring>(const char* name);

}  // namespace corvid::impl

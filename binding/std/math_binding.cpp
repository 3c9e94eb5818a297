#include <cmath>
#include <cstdlib>
#include <vector>

#include "binding/corvid/corvid.h"
#include "binding/std/std_bindings.h"
#include "engine/misc/system_utils.h"

namespace corvid::impl {

DeclaratedNamespace* DeclareMathFunctions() {
    // Created in this order, added in the reverse one.
    std::vector<GenericFunction*> functions{
        corvid::Function(
            "sqrt", +[](double x) { return std::sqrt(x); }),
        corvid::Function(
            "srand", +[](int seed) { brio::misc::SRand(static_cast<unsigned int>(seed)); }),
        corvid::Function(
            "rand", +[]() { return brio::misc::Rand(); }),
        corvid::Function(
            "pow", +[](double x, double y) { return std::pow(x, y); }),
        corvid::Function(
            "log10", +[](double x) { return std::log10(x); }),
        corvid::Function(
            "log", +[](double x) { return std::log(x); }),
        corvid::Function(
            "floor", +[](double x) { return std::floor(x); }),
        corvid::Function(
            "exp", +[](double x) { return std::exp(x); }),
        corvid::Function(
            "tanh", +[](double x) { return std::tanh(x); }),
        corvid::Function(
            "sinh", +[](double x) { return std::sinh(x); }),
        corvid::Function(
            "cosh", +[](double x) { return std::cosh(x); }),
        corvid::Function(
            "tan", +[](double x) { return std::tan(x); }),
        corvid::Function(
            "sin", +[](double x) { return std::sin(x); }),
        corvid::Function(
            "cos", +[](double x) { return std::cos(x); }),
        corvid::Function(
            "ceil", +[](double x) { return std::ceil(x); }),
        corvid::Function(
            "atof", +[](const char* text) { return text ? std::atof(text) : 0.0; }),
        corvid::Function(
            "atan2", +[](double y, double x) { return std::atan2(y, x); }),
        corvid::Function(
            "atan", +[](double x) { return std::atan(x); }),
        corvid::Function(
            "asin", +[](double x) { return std::asin(x); }),
        corvid::Function(
            "acos", +[](double x) { return std::acos(x); }),
        corvid::Function(
            "abs", +[](double x) { return std::fabs(x); }),
    };
    DeclaratedNamespace* root = corvid::Namespace("");
    for (auto it = functions.rbegin(); it != functions.rend(); ++it) root->AddFunction(*it);
    return root;
}

}  // namespace corvid::impl

#pragma once
// The public fields of a settings type, listed by the type itself for the
// code that sets kernel parameters from them (C++ has no reflection). A type
// lists its fields, instance and static, in declaration order:
//
//   struct Wind {
//     float speed = 1.0f;
//     int gusts = 3;
//     static inline bool calm = false;
//     static constexpr auto fields =
//         std::tuple{Field{"speed", &Wind::speed}, Field{"gusts", &Wind::gusts}, StaticField{"calm", &Wind::calm}};
//   };

#include <string_view>
#include <tuple>
#include <type_traits>

namespace fc {

// A field of each object of type Owner.
template <class Owner, class Value>
struct Field {
  std::string_view name;
  Value Owner::*member;

  using ValueType = Value;
  const Value& Of(const Owner& owner) const { return owner.*member; }
};
template <class Owner, class Value>
Field(const char*, Value Owner::*) -> Field<Owner, Value>;

// A field of the type itself (a static member).
template <class Value>
struct StaticField {
  std::string_view name;
  const Value* variable;

  using ValueType = Value;
  template <class Owner>
  const Value& Of(const Owner& /*owner*/) const {
    return *variable;
  }
};
template <class Value>
StaticField(const char*, const Value*) -> StaticField<Value>;

// True for a type that lists its fields.
template <class T>
concept ListsFields = requires {
  std::tuple_size<std::remove_cvref_t<decltype(T::fields)>>::value;
};

// Calls visit(name, value) for each listed field of settings, in order.
template <ListsFields T, class Visit>
void ForEachField(const T& settings, Visit&& visit) {
  std::apply([&](const auto&... field) { (visit(field.name, field.Of(settings)), ...); }, T::fields);
}

// The name of type T as the compiler spells it ("double", "std::string").
template <class T>
constexpr std::string_view TypeName() {
  // GCC and clang both write the signature with "[with T = ...]" or "[T = ...]".
  constexpr std::string_view signature = __PRETTY_FUNCTION__;
  constexpr std::string_view marker = "T = ";
  constexpr std::size_t start = signature.find(marker) + marker.size();
  constexpr std::size_t end = signature.find_first_of(";]", start);
  return signature.substr(start, end - start);
}

}  // namespace fc

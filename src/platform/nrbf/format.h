#pragma once
// Numbers of the binary format that the reader and the writer share: the member type codes and
// the primitive type codes of the members GameData has. Internal to the format's code.

#include <cstdint>

namespace Stompvale::Nrbf {

// BinaryTypeEnum
inline constexpr uint8_t kTypePrimitive = 0;
inline constexpr uint8_t kTypeString = 1;
inline constexpr uint8_t kTypeObject = 2;
inline constexpr uint8_t kTypeSystemClass = 3;
inline constexpr uint8_t kTypeClass = 4;
inline constexpr uint8_t kTypeObjectArray = 5;
inline constexpr uint8_t kTypeStringArray = 6;
inline constexpr uint8_t kTypePrimitiveArray = 7;
// PrimitiveTypeEnum
inline constexpr uint8_t kPrimitiveBoolean = 1;
inline constexpr uint8_t kPrimitiveChar = 3;
inline constexpr uint8_t kPrimitiveDecimal = 5;
inline constexpr uint8_t kPrimitiveInt32 = 8;
inline constexpr uint8_t kPrimitiveUInt64 = 16;

}  // namespace Stompvale::Nrbf

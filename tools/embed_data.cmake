# Writes a C++ source holding the text of each content data file, so the game carries its tunables
# inside the executable. Run by the build: cmake -DOUT=file.cpp -DDATA_DIR=dir -P embed_data.cmake
file(GLOB files RELATIVE ${DATA_DIR} ${DATA_DIR}/*.json)
list(SORT files)
set(body "")
foreach(name IN LISTS files)
  file(READ ${DATA_DIR}/${name} text)
  string(APPEND body "    {\"${name}\", R\"stompvale_data(${text})stompvale_data\"},\n")
endforeach()
file(WRITE ${OUT}.tmp "// Made by the build from src/content/data; do not edit.\n#include \"content/data.h\"\n\n#include <array>\n#include <utility>\n\nnamespace Stompvale {\n\nstd::string_view ContentData(std::string_view name) {\n  static constexpr std::pair<std::string_view, std::string_view> kFiles[] = {\n${body}  };\n  for (const auto& [file, text] : kFiles) {\n    if (file == name) return text;\n  }\n  return {};\n}\n\n}  // namespace Stompvale\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)

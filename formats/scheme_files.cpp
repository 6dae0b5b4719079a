#include "formats/scheme_files.h"

#include "formats/bmp_writer.h"
#include "formats/file_save.h"

namespace kanvik {

std::vector<std::uint8_t> SchemeFile(const Engine& engine) { return EncodeMonoBmp(engine.SchemeImage()); }

std::vector<std::uint8_t> TableFile(const Engine& engine) { return EncodeColourBmp(engine.TableImage()); }

void SaveScheme(const Engine& engine, const std::string& fileName) { SaveFileReplacing(fileName, SchemeFile(engine)); }

void SaveTable(const Engine& engine, const std::string& fileName) { SaveFileReplacing(fileName, TableFile(engine)); }

}  // namespace kanvik

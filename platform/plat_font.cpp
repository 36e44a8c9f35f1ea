#include "platform/plat_font.h"

#include <string>

#include "platform/plat_text.h"

ras_face ras_face_for(std::string_view name) {
  std::string u = plat_cp932_to_utf8(name);
  auto has = [&](const char* part) { return u.find(part) != std::string::npos; };
  bool mincho = has("明朝") || has("Mincho");
  bool prop = has("Ｐ") || has("MS P") || has("IPAP") || has("PGothic") || has("PMincho");
  if (mincho) return prop ? RAS_PMINCHO : RAS_MINCHO;
  return prop ? RAS_PGOTHIC : RAS_GOTHIC;
}

bool ras_face_proportional(ras_face f) { return f == RAS_PGOTHIC || f == RAS_PMINCHO; }

// What the input program binds of the file-driven screens.
#include "input/forms/forms.h"
#include "input/shell/shell.h"

namespace {
// The model-freeing hook that was bound before this one, which it calls on.
struct bind_state {
  int (*prev_freeing)() = nullptr;
};
bind_state& bind_st() {
  static bind_state s;
  return s;
}
int freeing() {
  list_close();
  return bind_st().prev_freeing ? bind_st().prev_freeing() : 0;
}
}  // namespace

void forms_reset() {
  list_close();
  forms_st().ctx = forms_context{};
}

void kobu_input_forms_bind() {
  if (g_shell.model_freeing == freeing) return;
  bind_st().prev_freeing = g_shell.model_freeing;
  g_shell.model_freeing = freeing;
}

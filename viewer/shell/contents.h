// The contents page of the submission print (item 161): one line whose fields hold the first
// page numbers "P.%d" of the chapters, from the page table that printing fills, and the page
// table written to MOKUP.
#pragma once
#include <cstdint>

#include "viewer/core/ctx.h"

constexpr int16_t CONTENTS_ITEM = 161;
constexpr int16_t CONTENTS_CODE = 557;
constexpr int CONTENTS_FIELDS = 41;

// The record case of the contents list (code 557) for the dispatcher's common loop. 1.
int contents_case(list_line& ln, int32_t r);
// Binds it into the list dispatcher.
void contents_bind();

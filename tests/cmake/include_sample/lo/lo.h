#pragma once
int lo();

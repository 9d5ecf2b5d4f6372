switch (v) { case 1: a; default: b; case 2: c; }
switch (w) {}

switch (v) { default: a; default: b; case 1: c; }
after;

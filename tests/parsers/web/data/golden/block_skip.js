{ ) x }
{ x; else y; }
{ else y; }
{ x }

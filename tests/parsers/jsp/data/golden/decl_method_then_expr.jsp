<%! int f() { return 1; } String s = "x"; %><%= f() %>

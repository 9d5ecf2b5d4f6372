<%! int a; %>

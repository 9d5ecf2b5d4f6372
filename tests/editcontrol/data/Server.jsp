<%@ page contentType="text/html; charset=UTF-8" import="java.util.*" %>
<%@ taglib prefix="c" uri="http://java.sun.com/jsp/jstl/core" %>
<%-- a server comment
     over two lines --%>
<%! private int count = 0x1F; %>
<html>
<body class="<%= request.getParameter("c") %>">
<!-- <% out.print("in a comment"); %> -->
<%
  /* block comment */
  /** doc comment */
  /**/ int n = 1.5e+3 + .5;
  // a line comment ends at the block end %>
<% String s = "ends %> here"; %>
<p>
<% char c = 'x'; for (int i = 0; i < n; i++) { %>
  <li><%= i %></li>
<% } %>
</p>
<script>
var x = <%= count %>;
if (x) { alert('<%= "hi" %>'); }
</script>
</body>
</html>

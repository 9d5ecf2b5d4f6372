<%@ page import="java.util.*" %>
<html>
<body>
<%-- a server comment --%>
<% for (int i = 0; i < 3; i++) { %>
  <p><%= i %></p>
<% } %>
</body>
</html>

<%@ page import="java.util.*" %>
<%@ taglib uri="http://example.com/t" %>
<html>
<body>
<%
  String name = "x";

%>
<p>x</p>
</body>
</html>

<%@ page import="java.util.List" errorPage="error.jsp" %>
<%@ taglib prefix="c" uri="urn:none" %>
<jsp:useBean id="cart" class="shop.Cart" scope="session"/>
<html>
<head>
<title>Shop</title>
<script src="shop.js"></script>
<script type="text/javascript">
function total(form) { return form.elements.length; }
</script>
</head>
<body onload="total(document.forms[0])">
<%-- a comment --%>
<h1 class="title" colour="red">Items</h1>
<ul>
<% for (int i = 0; i < 3; i++) { %>
  <li><%= i %>
<% } %>
</ul>
<p>Total: <%= cart %>
<div id="<%= "x" %>">
<input type="text" name="q" onchange="total(this.form)">
</span>
</body>
</html>
